#include "sound/testing/fake_console.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "base/text.h"
#include "base/text_stream.h"
#include "console/console.h"
#include "platform/clock.h"
#include "platform/program_exit.h"

namespace zb {
namespace {

constexpr platform::WindowId kWindow = 1;
constexpr uint32_t kCharMessage = 0x0102;
constexpr size_t kQueueSize = 64;

struct Fake {
  std::deque<uint8_t> keys;
  std::string output;
  bool mirror_to_stderr = false;
  std::deque<std::string> input_lines;
  int lines_read = 0;
  std::vector<uint16_t> delays;
  std::vector<platform::Message> others;
  BlockDoneHandler handler;
  std::string clipboard;
};

Fake& State() {
  static Fake fake;
  return fake;
}

void Dispatch(const platform::Message& m) {
  Fake& f = State();
  if (m.id == platform::kQuitMessage) ConsoleAbort();
  if (m.window == kWindow && m.id == kWaveBlockDoneMessage && f.handler) {
    f.handler(m.wparam, m.lparam);
    return;
  }
  if (m.window == kWindow && m.id == kCharMessage) {
    if (f.keys.size() < kQueueSize) f.keys.push_back(static_cast<uint8_t>(m.wparam));
    return;
  }
  f.others.push_back(m);
}

void Pump(std::optional<platform::WindowId> window) {
  while (auto m = platform::PeekMessage(window, true)) Dispatch(*m);
}

// Waits for the next message; when none can ever come the program ends, as
// a quit message would end it.
void WaitOrEnd() {
  if (platform::WaitMessage()) return;
  std::fprintf(stderr, "zelbar: nothing more can happen; ending\n");
  ConsoleAbort();
}

// Keys typed on standard input (a terminal, a pipe or a file): each byte is
// a key, a line end is Enter.
class StandardInputKeys : public platform::InputSource {
 public:
  // Without a standard input no key can come; its number is then free, and
  // must not be mistaken for it once the wake-up pipe takes it.
  StandardInputKeys() : ended_(::fcntl(0, F_GETFD) == -1) {
    if (::pipe(wake_) != 0) wake_[0] = wake_[1] = -1;
  }
  void Wake() override {
    if (wake_[1] >= 0) {
      const char byte = 0;
      [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
    }
  }
  bool WaitForInput(std::optional<int64_t> until_ms) override {
    if (ended_) return false;
    int timeout = -1;
    if (until_ms) {
      timeout = platform::ClockIsVirtual()
                    ? 0
                    : static_cast<int>(std::max<int64_t>(0, *until_ms - platform::ClockMs()));
    }
    pollfd fds[2] = {{0, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, wake_[0] >= 0 ? 2 : 1, timeout) <= 0) return true;
    if (fds[1].revents & POLLIN) {
      char drain[64];
      [[maybe_unused]] const ssize_t n = ::read(wake_[0], drain, sizeof drain);
    }
    if (fds[0].revents & (POLLNVAL | POLLERR)) {  // no standard input at all
      ended_ = true;
      return false;
    }
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      unsigned char bytes[64];
      const ssize_t n = ::read(0, bytes, sizeof bytes);
      if (n <= 0) {
        ended_ = true;
        return false;
      }
      for (ssize_t i = 0; i < n; ++i) {
        platform::Post(kWindow, kCharMessage, bytes[i] == '\n' ? 13 : bytes[i]);
      }
    }
    return true;
  }

 private:
  bool ended_;
  int wake_[2] = {-1, -1};
};

termios g_saved_terminal;

void RestoreTerminal() {
  ::tcsetattr(0, TCSANOW, &g_saved_terminal);
}

// Ctrl+C or a kill must not leave the terminal without echo.
void RestoreTerminalAndDie(int signal_number) {
  RestoreTerminal();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// A key counts as soon as it is pressed, without Enter or echo.
void KeysWithoutEnter() {
  if (!::isatty(0) || ::tcgetattr(0, &g_saved_terminal) != 0) return;
  termios raw = g_saved_terminal;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(0, TCSANOW, &raw) != 0) return;
  std::atexit(RestoreTerminal);
  std::signal(SIGINT, RestoreTerminalAndDie);
  std::signal(SIGTERM, RestoreTerminalAndDie);
}

void BindStreams() {
  StandardOutput().Bind([](std::string_view bytes) { ConsoleWrite(bytes); },
                        [] { ConsolePumpAllMessages(); });
  StandardInput().Bind([] {
    Fake& f = State();
    ++f.lines_read;
    if (!f.mirror_to_stderr) {
      if (f.input_lines.empty()) return std::string();
      std::string line = std::move(f.input_lines.front());
      f.input_lines.pop_front();
      return line;
    }
    std::string line = ConsoleReadLine(128);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
  });
}

}  // namespace

// The program's console: output to standard error (standard output is the
// tool's results), keys from standard input, and on ZELBAR_VIDEO=headless
// the virtual clock, as the headless console runs.
void ConsoleInitialise() {
  Fake& f = State();
  f.mirror_to_stderr = true;
  if (const char* video = std::getenv("ZELBAR_VIDEO");
      video && std::string_view(video) == "headless") {
    platform::UseVirtualClock();
  }
  static StandardInputKeys keys;
  KeysWithoutEnter();
  platform::SetInputSource(&keys);
  BindStreams();
}

void ConsoleOpen() {}

void ConsoleWrite(std::string_view bytes) {
  Fake& f = State();
  f.output.append(bytes);
  if (f.mirror_to_stderr) {
    const std::string utf8 = Cp1252ToUtf8(bytes);
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  }
}

void ConsoleClearScreen() {}
void ConsoleSetTextColor(uint8_t) {}
void ConsoleSetBackColor(uint8_t) {}

bool ConsoleKeyWaiting() {
  ConsolePumpAllMessages();
  return !State().keys.empty();
}

uint8_t ConsoleReadKey() {
  while (!ConsoleKeyWaiting()) WaitOrEnd();
  Fake& f = State();
  const uint8_t key = f.keys.front();
  f.keys.pop_front();
  return key;
}

std::string ConsoleReadLine(size_t size) {
  std::string line;
  for (;;) {
    const uint8_t key = ConsoleReadKey();
    if (key == 13) break;
    if (key == 8) {
      if (!line.empty()) line.pop_back();
    } else if (key >= 32 && line.size() + 2 < size) {
      line += static_cast<char>(key);
    }
  }
  return line + "\r\n";
}

void ConsolePumpAllMessages() {
  Pump(std::nullopt);
}
void ConsolePumpWindowMessages() {
  Pump(kWindow);
}

void ConsoleDelay(uint16_t ms) {
  State().delays.push_back(ms);
  platform::Sleep(ms);
  ConsolePumpAllMessages();
  ConsolePumpWindowMessages();
}

void ConsoleCopyToClipboard(std::string_view cp1252_text) {
  State().clipboard = cp1252_text;
}

void ConsoleEnd() {
  State().keys.clear();
  // Like the console: the exit code stays what the program set, 0 otherwise.
  platform::ExitProgram();
}

void ConsoleAbort() {
  std::exit(255);
}

platform::WindowId ConsoleWindow() {
  return kWindow;
}

void ConsoleSetBlockDoneHandler(BlockDoneHandler handler) {
  State().handler = std::move(handler);
}

namespace testing {

void FakeConsoleReset() {
  Fake& f = State();
  f = Fake{};
  BindStreams();
}

void FakeConsolePressKey(uint8_t key) {
  State().keys.push_back(key);
}

void FakeConsoleTypeAt(int64_t ms, uint8_t key) {
  platform::PostAt(ms, kWindow, kCharMessage, key);
}

size_t FakeConsoleKeyCount() {
  return State().keys.size();
}
std::string FakeConsoleOutput() {
  return State().output;
}
void FakeConsoleAddInputLine(std::string line) {
  State().input_lines.push_back(std::move(line));
}
int FakeConsoleLinesRead() {
  return State().lines_read;
}
const std::vector<uint16_t>& FakeConsoleDelays() {
  return State().delays;
}
const std::vector<platform::Message>& FakeConsoleOtherMessages() {
  return State().others;
}

}  // namespace testing
}  // namespace zb
