// vozaviv's window on desktops of several sizes (Xvfb): the default font
// fits the console on the screen, a large font shows the part around the
// cursor, Ctrl+Shift+F11 reaches the braille keyboard, and a message box
// is a real box the user dismisses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/window/picture.h"
#include "tests/bad_prosody_settings.h"
#include "tests/program_runner.h"
#include "tests/pty_session.h"
#include "tests/temp_folder.h"
#include "tests/virtual_display.h"

namespace zb::testing {
namespace {

namespace fs = std::filesystem;

constexpr platform::Colour kBlue = platform::Rgb(0, 0, 255);
constexpr platform::Colour kWhite = platform::Rgb(255, 255, 255);

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The output of a shell command.
std::string Shell(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

class DesktopConsole : public ::testing::Test {
 protected:
  void Settings(const std::string& extra) {
    folder_.Write("ZELBAR.INI",
                  "[TRADUTOR]\r\nVELOCIDADE=5\r\nSAPI=N\r\n"
                  "[SINTETIZADOR]\r\nDIFONES5=DIFRAPID\r\nRAPIDINHO5=S\r\n" +
                      extra);
  }
  std::map<std::string, std::string> Env(const VirtualDisplay& x) const {
    return {{"DISPLAY", x.display()},
            {"WAYLAND_DISPLAY", ""},
            {"ZELBAR_VIDEO", "sdl"},
            {"ZELBAR_SNAPSHOT", (folder_ / "window.ppm").string()},
            {"ZELBAR_WINDIR", folder_.path().string()},
            {"ZELBAR_AUDIO", "null"},
            {"ZELBAR_TIME", "10:30:15.250"}};
  }
  std::optional<platform::Picture> Window() const {
    return platform::ReadPpm(folder_ / "window.ppm");
  }

  // Whether a band of the picture (rows top to bottom) shows text.
  static bool ShowsText(const platform::Picture& p, int top, int bottom) {
    for (int y = std::max(0, top); y < std::min(bottom, p.height()); ++y) {
      for (int x = 0; x < p.width(); ++x) {
        if (p.At(x, y) == kWhite) return true;
      }
    }
    return false;
  }

  TempFolder folder_;
};

TEST_F(DesktopConsole, TheDefaultFontFitsTheConsoleOnTheScreen) {
  struct Case {
    const char* screen;
    int width;
    int height;
    int cell_width;  // the cell the work area gives
  };
  const Case cases[] = {{"1024x768x24", 1024, 768, 12}, {"800x600x24", 800, 600, 10}};
  for (const Case& c : cases) {
    VirtualDisplay x;
    ASSERT_EQ(x.Start(c.screen), "");
    Settings("");
    const ProgramResult run = RunProgram("vozaviv", {"0"}, Env(x));
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::optional<platform::Picture> window = Window();
    ASSERT_TRUE(window) << c.screen << ": " << run.err;
    // All 80 columns of the cell's width, on the screen.
    EXPECT_EQ(window->width(), 80 * c.cell_width) << c.screen;
    EXPECT_LE(window->width(), c.width) << c.screen;
    EXPECT_LE(window->height(), c.height) << c.screen;
    // The last column and the last row are the console's blue, not cut off.
    EXPECT_EQ(window->At(window->width() - 1, window->height() - 1), kBlue) << c.screen;
    // The title is in the first row.
    EXPECT_TRUE(ShowsText(*window, 0, window->height() / 25)) << c.screen;
  }
}

TEST_F(DesktopConsole, ALargeFontShowsThePartAroundTheCursor) {
  VirtualDisplay x;
  ASSERT_EQ(x.Start("1024x768x24"), "");
  // Rows of 100 pixels and a little leading: seven of the 25 fit on the screen.
  Settings("[VIDEO]\r\nLARGURALETRA=12\r\nALTURALETRA=100\r\n");
  const ProgramResult run = RunProgram("vozaviv", {"2"}, Env(x));
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const std::optional<platform::Picture> window = Window();
  ASSERT_TRUE(window) << run.err;
  EXPECT_EQ(window->height(), 768);
  // The run's text, as the headless console prints it: the title on row 0,
  // blank rows 1 and 3, the prophecies on rows 2 and 4 to 6, and the
  // cursor on row 7 at the end.
  std::map<std::string, std::string> env = Env(x);
  env["ZELBAR_VIDEO"] = "headless";
  env.erase("ZELBAR_SNAPSHOT");
  const ProgramResult text = RunProgram("vozaviv", {"2"}, env);
  ASSERT_EQ(text.out.rfind("ASSIM FALOU O VOZAVIV\n\n", 0), 0u) << text.out;
  ASSERT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 7) << text.out;
  // So the window shows rows 1 to 7 of the console: the cursor's row at
  // its bottom. Band k is window row k; its middle lies within the
  // pixels below, whatever the leading (0 to 9 pixels).
  auto band = [&](int k) { return ShowsText(*window, k * 109 + 5, k * 100 + 95); };
  EXPECT_FALSE(band(0)) << "row 1 is blank; the title's row is above the window";
  EXPECT_TRUE(band(1)) << "the first prophecy";
  EXPECT_FALSE(band(2));
  EXPECT_TRUE(band(3));
  EXPECT_TRUE(band(5)) << "the last line written";
  EXPECT_FALSE(band(6)) << "the cursor's row, empty";
}

TEST_F(DesktopConsole, CtrlShiftF11ReachesTheBrailleKeyboard) {
  VirtualDisplay x;
  ASSERT_EQ(x.Start(), "");
  Settings("");
  const fs::path wav = folder_ / "heard.wav";
  std::map<std::string, std::string> env = Env(x);
  env["ZELBAR_AUDIO"] = "record:" + wav.string();
  PtySession run(80, 25);
  ASSERT_EQ(run.Start(BuildDir() + "/bin/vozaviv", {"1"}, env), "");
  // The window, once it is there.
  std::string window = Shell("DISPLAY=" + x.display() +
                             " timeout 30 xdotool search --sync --limit 1 --name vozaviv");
  ASSERT_FALSE(window.empty());
  window = window.substr(0, window.find('\n'));
  const std::string xdo = "DISPLAY=" + x.display() + " timeout 30 xdotool ";
  Shell(xdo + "windowfocus --sync " + window + " key ctrl+shift+F11");
  const fs::path log = wav.string() + ".log";
  const std::string mode_1 = "loop 11025 8 1 10969\nloop stop\nloop 11025 8 1 10976\nloop stop\n";
  ASSERT_TRUE(run.WaitFor([&](const TerminalEmulator&) {
    return ReadFile(log).find(mode_1) != std::string::npos;
  })) << ReadFile(log)
      << run.errors();
  // Return stops speech and ends the line the program then reads.
  Shell(xdo + "windowfocus --sync " + window + " key Return");
  ASSERT_TRUE(run.WaitForExit());
  EXPECT_EQ(run.ExitCode(), 0) << run.errors();
}

TEST_F(DesktopConsole, AMessageBoxIsARealBoxTheUserDismisses) {
  VirtualDisplay x;
  ASSERT_EQ(x.Start(), "");
  // A prosody file the engine cannot read.
  ASSERT_NO_FATAL_FAILURE(WriteSettingsWithABadProsodyFile(folder_, ""));

  PtySession run(80, 25);
  ASSERT_EQ(run.Start(BuildDir() + "/bin/vozaviv", {"0"}, Env(x)), "");
  // The box, with the engine's title, waits for the user.
  const std::string xdo = "DISPLAY=" + x.display() + " timeout 30 xdotool ";
  // Its name is UTF-8 only, which xdotool's search does not read.
  std::string box;
  const std::string find =
      "DISPLAY=" + x.display() + " xwininfo -root -tree | grep '\"ZuvraTts\"' | awk '{print $1}'";
  ASSERT_TRUE(run.WaitFor([&](const TerminalEmulator&) {
    box = Shell(find);
    return !box.empty();
  })) << run.errors();
  box = box.substr(0, box.find('\n'));
  Shell(xdo + "windowfocus --sync " + box + " key Return");
  ASSERT_TRUE(run.WaitForExit());
  EXPECT_EQ(run.ExitCode(), 0) << run.errors();
  // Shown in the box, so not on standard error.
  EXPECT_EQ(run.errors().find("fonema errado"), std::string::npos) << run.errors();
}

}  // namespace
}  // namespace zb::testing
