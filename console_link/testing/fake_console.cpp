/*
 * Plays the console for tests with one shared object that is both the installed link and the
 * target of the standard streams. Keys come in either directly or as character messages that the
 * pump takes from the platform's queue. Whatever passes through is recorded, and the free
 * functions at the end fill or read those records. FakeConsoleReset has to run first, since it
 * installs the link and binds the streams.
 */
#include "console_link/testing/fake_console.h"

#include <cstdio>
#include <deque>
#include <optional>

#include "base/text_stream.h"
#include "console_link/console_link.h"
#include "platform/system/clock.h"
#include "platform/system/program_exit.h"

namespace zb::testing {
namespace {

constexpr platform::WindowId kWindow = 1;
constexpr uint32_t kCharMessage = 0x0102;
constexpr size_t kQueueSize = 64;

class FakeConsole : public ConsoleLink {
 public:
  bool KeyWaiting() override {
    PumpAllMessages();
    return !keys.empty();
  }

  // Each turn pumps before it waits, so a key already posted is returned without waiting.
  uint8_t ReadKey() override {
    while (!KeyWaiting()) WaitOrEnd();
    const uint8_t key = keys.front();
    keys.pop_front();
    return key;
  }

  void PumpAllMessages() override {
    while (auto m = platform::PeekMessage(std::nullopt, true)) Dispatch(*m);
  }

  void Delay(uint16_t ms) override {
    // Noted before the sleep, so the record holds the delay even if a message served afterwards
    // ends the program. The pump then queues keys that fell due meanwhile.
    delays.push_back(ms);
    platform::Sleep(ms);
    PumpAllMessages();
  }

  platform::WindowId Window() override { return kWindow; }

  // Unlike the console's own setter, this one accepts an empty handler, which removes the present
  // one.
  void SetBlockDoneHandler(BlockDoneHandler h) override { handler = std::move(h); }

  std::deque<uint8_t> keys;
  std::string output;
  std::deque<std::string> input_lines;
  int lines_read = 0;
  std::vector<uint16_t> delays;
  std::vector<platform::Message> others;
  BlockDoneHandler handler;

 protected:
  void EndProgram() override {
    // Only the normal end drops the waiting keys; the abrupt end leaves them.
    keys.clear();
    // As the console: the exit code stays what the program set, 0 otherwise.
    platform::ExitProgram();
  }

  void AbortProgram() override { platform::ExitProgram(255); }

 private:
  void Dispatch(const platform::Message& m) {
    // Tested before the window, so a quit message ends the program with code 255 whatever window
    // it names.
    if (m.id == platform::kQuitMessage) Abort();
    if (m.window == kWindow && m.id == kWaveBlockDoneMessage && handler) {
      handler(m.wparam, m.lparam);
      return;
    }
    if (m.window == kWindow && m.id == kCharMessage) {
      // A key that finds 64 waiting is dropped, yet still counts as handled and is not put among
      // the others.
      if (keys.size() < kQueueSize) keys.push_back(static_cast<uint8_t>(m.wparam));
      return;
    }
    // Also takes a block-done message that finds no handler, and characters meant for another
    // window.
    others.push_back(m);
  }

  // Waits for the next message; when none can ever come the program ends, as
  // a quit message would end it.
  void WaitOrEnd() {
    if (platform::WaitMessage()) return;
    std::fprintf(stderr, "fake console: nothing more can happen; ending\n");
    Abort();
  }
};

FakeConsole& Fake() {
  static FakeConsole fake;
  return fake;
}

void BindStreams() {
  // Output is kept as raw bytes, and the second callback lets messages be served from within the
  // stream.
  StandardOutput().Bind([](std::string_view bytes) { Fake().output.append(bytes); },
                        [] { Fake().PumpAllMessages(); });
  StandardInput().Bind([] {
    FakeConsole& f = Fake();
    // Counts reads, not lines supplied: three reads with one line added give 3, the last two
    // answering empty.
    ++f.lines_read;
    if (f.input_lines.empty()) return std::string();
    std::string line = std::move(f.input_lines.front());
    f.input_lines.pop_front();
    return line;
  });
}

}  // namespace

void FakeConsoleReset() {
  FakeConsole& f = Fake();
  f.keys.clear();
  f.output.clear();
  f.input_lines.clear();
  f.lines_read = 0;
  f.delays.clear();
  f.others.clear();
  f.handler = nullptr;
  InstallConsoleLink(f);
  BindStreams();
}

// Goes straight into the queue, past both the message pump and the limit of 64.
void FakeConsolePressKey(uint8_t key) {
  Fake().keys.push_back(key);
}

void FakeConsoleTypeAt(int64_t ms, uint8_t key) {
  platform::PostAt(ms, kWindow, kCharMessage, key);
}

// Does not pump, so a key posted by FakeConsoleTypeAt counts only after something else has served
// the messages.
size_t FakeConsoleKeyCount() {
  return Fake().keys.size();
}
std::string FakeConsoleOutput() {
  return Fake().output;
}
void FakeConsoleAddInputLine(std::string line) {
  Fake().input_lines.push_back(std::move(line));
}
int FakeConsoleLinesRead() {
  return Fake().lines_read;
}
// The reference is to the live record: it grows with later delays and is emptied by the next
// reset.
const std::vector<uint16_t>& FakeConsoleDelays() {
  return Fake().delays;
}
const std::vector<platform::Message>& FakeConsoleOtherMessages() {
  return Fake().others;
}

}  // namespace zb::testing
