#include "console/console_window.h"

#include <cstdio>

#include "base/text.h"
#include "base/text_stream.h"
#include "console/braille.h"
#include "console/console.h"
#include "console/display.h"
#include "console/magnifier.h"
#include "console/program_end.h"
#include "console/screen.h"
#include "console/settings.h"
#include "console/window_proc.h"
#include "platform/system/folders.h"
#include "platform/system/program_exit.h"

namespace zb {
namespace {

// Counted after the conversion to code page 1252, where a character is one byte, so the cut never
// splits one.
constexpr size_t kTitleLimit = 80;

struct ConsoleWindowState {
  bool initialised = false;
  platform::WindowId window = 0;
  std::string title;
  platform::Size size;
};

// What the code below the console reaches through its link.
class ConsoleAsLink : public ConsoleLink {
 public:
  bool KeyWaiting() override { return ConsoleKeyWaiting(); }
  uint8_t ReadKey() override { return ConsoleReadKey(); }
  void PumpAllMessages() override { ConsolePumpAllMessages(); }
  void Delay(uint16_t ms) override { ConsoleDelay(ms); }
  platform::WindowId Window() override { return ConsoleWindow(); }
  void SetBlockDoneHandler(BlockDoneHandler handler) override {
    ConsoleSetBlockDoneHandler(std::move(handler));
  }

 protected:
  void EndProgram() override { ConsoleEnd(); }
  void AbortProgram() override { ConsoleAbort(); }
};

ConsoleWindowState& W() {
  static ConsoleWindowState state;
  return state;
}

}  // namespace

void ConsoleInitialise() {
  ConsoleWindowState& w = W();
  if (w.initialised) return;
  w.initialised = true;
  static ConsoleAsLink link;
  InstallConsoleLink(link);
  // An environment that names a window system which cannot start ends the
  // program before anything is shown.
  if (const std::string error = platform::StartVideo(); !error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    platform::ExitProgram(2);
  }
  w.window = 0;
  platform::RegisterWindowClass(
      platform::WindowClass{kConsoleClassName, ConsoleWindowProcedure, platform::Rgb(0, 0, 0)});
  StandardInput().Bind([] {
    std::string line = ConsoleReadLine(TextOutput::kBufferSize);
    line.resize(line.size() - 2);  // the closing CR LF
    return line;
  });
  StandardOutput().Bind([](std::string_view bytes) { ConsoleWrite(bytes); },
                        [] { ConsoleKeyWaiting(); });
  // On this platform the path needs no conversion between character sets
  // beyond that from the file system's UTF-8.
  w.title = Utf8ToCp1252(platform::ExecutablePath().string()).substr(0, kTitleLimit);
  InstallEndOfProgramHook();
}

void ConsoleOpen() {
  if (ScreenExists()) return;
  ConsoleInitialise();
  ConsoleWindowState& w = W();
  const platform::SystemMetrics sys = platform::GetSystemMetrics();
  const platform::Size decoration{2 * sys.sizing_frame.width,
                                  2 * sys.sizing_frame.height + sys.caption_height};
  const ConsoleSettings settings = ReadConsoleSettings(platform::WorkArea(), decoration);
  ScreenConfigure(settings);
  MagnifierSetZoomFactor(settings.zoom_factor);
  DisplayCreateFont(settings);
  w.size = DisplayOuterSize();
  w.window = platform::CreateTopLevelWindow(kConsoleClassName, w.title, w.size);
  if (!w.window || !ScreenExists()) {
    std::fprintf(stderr, "the console window cannot be opened\n");
    platform::ExitProgram(255);
  }
  platform::ShowWindow(
      w.window, settings.maximized ? platform::ShowMode::kMaximized : platform::ShowMode::kNormal);
  platform::UpdateWindow(w.window);
  ConsoleSetBrailleMode(settings.braille_mode);
}

platform::WindowId ConsoleWindow() {
  return W().window;
}

// Lets message handlers find the window while it is still being created, before ConsoleOpen has
// the handle to store.
void SetConsoleWindowHandle(platform::WindowId window) {
  W().window = window;
}

platform::Size ConsoleWindowSize() {
  return W().size;
}

const std::string& ConsoleWindowTitle() {
  return W().title;
}

void ConsoleCloseWindow() {
  if (!ScreenExists()) return;
  const platform::WindowId window = W().window;
  // No drawing context outlives its drawing, so no context holds the font
  // as it goes.
  DisplayDeleteFont();
  // Must come before the destruction, or the console's own procedure would get the destroy message
  // and run its handler.
  platform::SetWindowProcedure(window, platform::DefaultWindowProcedure);
  platform::DestroyWindow(window);
  // The destruction handler did not run: the grids go here.
  ScreenDestroy();
  W().window = 0;
}

}  // namespace zb
