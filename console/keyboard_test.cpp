#include "console/keyboard.h"

#include <gtest/gtest.h>

#include "base/text_stream.h"
#include "console/console_test_fixture.h"
#include "console/display.h"
#include "platform/system/clock.h"

namespace zb {
namespace {

class KeyboardTest : public ConsoleTest {
 protected:
  // The queue's entries after the script's keys have been served.
  static std::vector<uint8_t> Queued(const std::string& script) {
    while (ConsoleKeyWaiting()) ConsoleReadKey();
    Type(script);
    ConsolePumpAllMessages();
    return QueuedKeys();
  }
};

using Entries = std::vector<uint8_t>;

TEST_F(KeyboardTest, KeysBecomeQueueEntries) {
  struct Case {
    const char* keys;
    Entries entries;
  };
  const Case cases[] = {
      {"0:F1", {0, 59}},
      {"0:Ctrl+F1", {0, 94}},
      {"0:F12,0:Ctrl+F12", {0, 70, 0, 105}},
      {"0:Insert", {0, 82}},
      {"0:Shift+Insert", {0, 254}},
      {"0:Ctrl+Insert", {0, 255}},
      {"0:Ctrl+Shift+Insert", {0, 255}},
      {"0:Delete,0:Ctrl+Delete", {0, 83, 0, 83}},
      {"0:Home,0:End,0:PageUp,0:PageDown", {0, 71, 0, 79, 0, 73, 0, 81}},
      {"0:Ctrl+Home,0:Ctrl+PageUp", {0, 119, 0, 132}},
      {"0:Up,0:Down,0:Left,0:Right", {0, 72, 0, 80, 0, 75, 0, 77}},
      {"0:Ctrl+Left,0:Ctrl+Right", {0, 115, 0, 116}},
      {"0:Ctrl+Alt+A", {0, 30}},
      {"0:Ctrl+Alt+z", {0, 44}},
      {"0:Ctrl+Alt+0", {0, 129}},
      {"0:Ctrl+Alt+9", {0, 128}},
      {"0:Ctrl+Enter", {10}},
      {"0:Ctrl+Backspace", {127}},
      {"0:Enter,0:Backspace,0:Tab,0:Escape", {13, 8, 9, 27}},
      {"0:a,0:B,0:Ctrl+c,0:\xC3\xA9,0: ,0:Ctrl+Space", {'a', 'B', 3, 0xE9, ' ', ' '}},
      // System keys belong to the platform while break checking is on, but
      // for Left and Right.
      {"0:Alt+a,0:Alt+5,0:F10,0:Alt+F1", {}},
      {"0:Alt+Left,0:Alt+Right", {0, 75, 0, 77}},
  };
  for (const Case& c : cases) EXPECT_EQ(Queued(c.keys), c.entries) << c.keys;
}

TEST_F(KeyboardTest, AFullQueueDropsNewKeys) {
  while (ConsoleKeyWaiting()) ConsoleReadKey();
  for (int i = 0; i < 63; ++i) QueueKey('k');
  // One entry free: the function key does not fit, the character does.
  Type("0:F1,0:x");
  ConsolePumpAllMessages();
  ASSERT_EQ(QueuedKeys().size(), 64u);
  EXPECT_EQ(QueuedKeys().back(), 'x');
  for (int i = 0; i < 64; ++i) ConsoleReadKey();
  for (int i = 0; i < 64; ++i) QueueKey('k');
  Type("0:F1,0:y,0:Ctrl+Alt+A");
  ConsolePumpAllMessages();
  EXPECT_EQ(QueuedKeys(), Entries(64, 'k'));
}

TEST_F(KeyboardTest, ReadingTakesTheOldestEntryAndWaitsWhenThereIsNone) {
  Type("0:F2,0:r");
  EXPECT_EQ(ConsoleReadKey(), 0);
  EXPECT_EQ(ConsoleReadKey(), 60);
  EXPECT_EQ(ConsoleReadKey(), 'r');
  const int64_t now = platform::ClockMs();
  Type(std::to_string(now + 2500) + ":s");
  EXPECT_EQ(ConsoleReadKey(), 's');
  EXPECT_EQ(platform::ClockMs(), now + 2500);
  EXPECT_FALSE(platform::CurrentCaret());
}

TEST_F(KeyboardTest, ADelayLetsTimePassThenServesTheMessages) {
  const int64_t now = platform::ClockMs();
  Type(std::to_string(now + 100) + ":d," + std::to_string(now + 400) + ":e");
  ConsoleDelay(300);
  EXPECT_EQ(platform::ClockMs(), now + 300);
  EXPECT_EQ(QueuedKeys(), Entries{'d'});
  // The later key comes once its time is reached (and is not left over to
  // arrive in a later test).
  ConsoleDelay(100);
  EXPECT_EQ(platform::ClockMs(), now + 400);
  EXPECT_EQ(QueuedKeys(), (Entries{'d', 'e'}));
}

// While a key is awaited the caret underlines the cursor's cell; a message
// that arrives during the wait sees it.
std::optional<platform::CaretState> g_caret_seen;

TEST_F(KeyboardTest, TheCaretShowsWhileAKeyIsAwaited) {
  ConsoleSetBlockDoneHandler([](uint64_t, int64_t) { g_caret_seen = platform::CurrentCaret(); });
  ConsoleWrite("abc\r\nde");
  const int64_t now = platform::ClockMs();
  platform::PostAt(now + 10, ConsoleWindow(), kWaveBlockDoneMessage);
  Type(std::to_string(now + 20) + ":k");
  EXPECT_EQ(ConsoleReadKey(), 'k');
  ASSERT_TRUE(g_caret_seen);
  EXPECT_TRUE(g_caret_seen->visible);
  const int w = CellWidth();
  const int y = LineHeight() + FontAscent();
  EXPECT_EQ(g_caret_seen->rect, (platform::Rect{2 * w, y, 3 * w, y + 2}));
  EXPECT_FALSE(platform::CurrentCaret());
}

TEST_F(KeyboardTest, TheBlockDoneMessageGoesToItsHandler) {
  static uint64_t device = 0;
  static int64_t block = 0;
  ConsoleSetBlockDoneHandler([](uint64_t d, int64_t b) {
    device = d;
    block = b;
  });
  platform::Post(ConsoleWindow(), kWaveBlockDoneMessage, 3, 77);
  // The engines' wake-up and the stop message only wake a wait.
  platform::Post(ConsoleWindow(), kEngineWakeMessage);
  platform::Post(ConsoleWindow(), kStopSpeechMessage);
  EXPECT_FALSE(ConsoleKeyWaiting());
  EXPECT_EQ(device, 3u);
  EXPECT_EQ(block, 77);
}

TEST_F(KeyboardTest, TheLineEditorEchoesAndEdits) {
  struct Case {
    const char* keys;
    size_t size;
    std::string line;
    std::string shown;
  };
  const Case cases[] = {
      {"0:a,0:b,0:c,0:Backspace,0:d,0:Enter", 128, "abd\r\n", ">abd"},
      {"0:x,0:F1,0:Enter", 128, "x;\r\n", ">x;"},
      {"0:Backspace,0:z,0:Enter", 128, "z\r\n", ">z"},
      {"0:a,0:b,0:c,0:d,0:Enter", 5, "abc\r\n", ">abc"},
      // Control characters are ignored; of a two-entry code the 0 is
      // ignored and the code (here 72, H) counts as a character.
      {"0:Tab,0:Escape,0:Up,0:q,0:Enter", 128, "Hq\r\n", ">Hq"},
  };
  for (const Case& c : cases) {
    ConsoleClearScreen();
    ConsoleWrite(">");
    Type(c.keys);
    EXPECT_EQ(ConsoleReadLine(c.size), c.line) << c.keys;
    EXPECT_EQ(Row(0), c.shown) << c.keys;
    EXPECT_EQ(CursorColumn(), 0) << c.keys;
    EXPECT_EQ(CursorRow(), 1) << c.keys;
  }
}

TEST_F(KeyboardTest, TheStandardInputStreamReadsEditedLines) {
  Type("0:s,0:i,0:m,0:Enter");
  EXPECT_EQ(StandardInput().ReadLine(), "sim");
  // One key a millisecond, so that the queue never overflows.
  const int64_t now = platform::ClockMs();
  std::string keys;
  for (int i = 1; i <= 130; ++i) keys += std::to_string(now + i) + ":w,";
  Type(keys + std::to_string(now + 131) + ":Enter");
  EXPECT_EQ(StandardInput().ReadLine(), std::string(126, 'w'));
}

TEST_F(KeyboardTest, TheKeyTestOpensTheWindow) {
  ConsoleCloseWindow();
  EXPECT_FALSE(platform::IsWindow(ConsoleWindow()));
  EXPECT_FALSE(ConsoleKeyWaiting());
  EXPECT_TRUE(platform::IsWindow(ConsoleWindow()));
  EXPECT_EQ(platform::ActiveWindow(), ConsoleWindow());
}

}  // namespace
}  // namespace zb
