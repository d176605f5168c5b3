/*
 * Writes bytes and sets colours through the console's public calls, then compares the grids, the
 * cursor, the current attribute and pixels read back from the headless window. Colour settings are
 * taken as a window opens, so a test that needs other ones calls Reopen with the text of an INI
 * file. An attribute holds the background in its high four bits and the text colour in its low
 * four. The pixel tests tie the model to the picture: what the grids hold must be what the window
 * shows, also after scrolling.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include "base/text_stream.h"
#include "console/console_test_fixture.h"
#include "console/display.h"

namespace zb {
namespace {

using ScreenTest = ConsoleTest;

// Column 80, one past the last cell, is a valid cursor position: the wrap waits for the next
// printable byte. So 80 characters and CR LF lead to row 1, not to row 2 with an empty row
// between.
TEST_F(ScreenTest, WritingMovesTheCursorAsATerminalDoes) {
  const std::string full(80, 'a');
  struct Case {
    const char* what;
    std::string bytes;
    int column;
    int row;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"a full row leaves the cursor past its end", full, 80, 0, {full, ""}},
      {"CR LF after a full row leaves no empty row", full + "\r\nb", 1, 1, {full, "b"}},
      {"the next printable byte wraps first", full + "b", 1, 1, {full, "b"}},
      {"LF alone also returns to column 0", "ab\ncd", 2, 1, {"ab", "cd"}},
      {"BS blanks the cell to its left", "abc\b\b", 1, 0, {"a"}},
      {"BS at column 0 does nothing", "\b\bx\r\b", 0, 0, {"x"}},
      {"BS never goes back a row", "ab\r\nc\b\b", 0, 1, {"ab", ""}},
      {"TAB and the other control bytes leave no trace",
       "a\tb\x01\x0b\x0c\x1b\x1f"
       "c",
       3,
       0,
       {"abc"}},
      {"CR returns to column 0 and writing goes over", "abc\rX", 1, 0, {"Xbc"}},
      {"bytes from 127 up are characters", "\x7F\xE7\xFF", 3, 0, {"\x7F\xE7\xFF"}},
  };
  for (const Case& c : cases) {
    // Clearing blanks the grid and homes the cursor, so no case sees the text of the one before.
    ConsoleClearScreen();
    ConsoleWrite(c.bytes);
    EXPECT_EQ(CursorColumn(), c.column) << c.what;
    EXPECT_EQ(CursorRow(), c.row) << c.what;
    // Only the rows a case lists are compared, and their text is expected without trailing blanks:
    // "abc" and two BS read back as "a".
    for (size_t r = 0; r < c.rows.size(); ++r)
      EXPECT_EQ(Row(static_cast<int>(r)), c.rows[r]) << c.what;
  }
}

TEST_F(ScreenTest, BelSoundsTheBeepAndStoresNothing) {
  const int before = platform::headless::BeepCount();
  // The literal is in two parts because a hex escape takes in every hex digit that follows:
  // "\x07b" would be a single character.
  ConsoleWrite(
      "a\x07"
      "b");
  EXPECT_EQ(platform::headless::BeepCount(), before + 1);
  EXPECT_EQ(Row(0), "ab");
}

TEST_F(ScreenTest, ALineFeedOnTheLastRowScrolls) {
  ConsoleWrite("top\r\nsecond\r\n");
  // Two line feeds have brought the cursor to row 2, and 22 more bring it to row 24 without
  // scrolling. The one scroll comes from the line feed after "last".
  ConsoleWrite(std::string(22, '\n'));
  ConsoleSetBackColor(4);
  ConsoleWrite("last\r\n");
  EXPECT_EQ(CursorRow(), 24);
  EXPECT_EQ(CursorColumn(), 0);
  EXPECT_EQ(Row(0), "second");  // "top" is gone
  EXPECT_EQ(Row(23), "last");
  EXPECT_EQ(Row(24), "");
  // The row that scrolls in is blank in the attribute current at that moment, 4 * 16 + 15 = 0x4F,
  // while row 0 keeps the 0x0F it was written with.
  for (int c = 0; c < kColumns; ++c) ASSERT_EQ(AttributeAt(c, 24), 0x4F) << c;
  EXPECT_EQ(AttributeAt(0, 0), 0x0F);
}

TEST_F(ScreenTest, ClearingHomesTheCursorAndKeepsTheAttribute) {
  ConsoleSetTextColor(14);
  ConsoleSetBackColor(2);
  ConsoleWrite("x\r\nyy");
  ConsoleClearScreen();
  EXPECT_EQ(CursorColumn(), 0);
  EXPECT_EQ(CursorRow(), 0);
  // 2 * 16 + 14 = 0x2E: clearing does not go back to the attribute the window opened with.
  EXPECT_EQ(CurrentAttr(), 0x2E);
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(AttributeAt(79, 24), 0x2E);
  // Cells written keep their colours when the colours change.
  ConsoleWrite("a");
  ConsoleSetTextColor(1);
  EXPECT_EQ(AttributeAt(0, 0), 0x2E);
}

TEST_F(ScreenTest, FixedColoursIgnoreTheProgramsColourChanges) {
  Reopen("[VIDEO]\nCORESFIXAS=S\nCORFUNDO=2\nCORLETRA=14\n");
  ConsoleSetTextColor(1);
  ConsoleSetBackColor(3);
  EXPECT_EQ(CurrentAttr(), 0x2E);
  // Without CORESFIXAS the same two calls take effect: 3 * 16 + 1 = 0x31.
  Reopen("[VIDEO]\nCORFUNDO=2\nCORLETRA=14\n");
  ConsoleSetTextColor(1);
  ConsoleSetBackColor(3);
  EXPECT_EQ(CurrentAttr(), 0x31);
}

// An empty value and a missing key differ: only the missing key falls back to the default text
// "15", while an empty one is turned into 7.
TEST_F(ScreenTest, TextColourEmptyIsSevenMissingIsFifteen) {
  Reopen("[VIDEO]\nCORLETRA=\n");
  EXPECT_EQ(CurrentAttr(), 0x07);
  Reopen("[VIDEO]\n");
  EXPECT_EQ(CurrentAttr(), 0x0F);
}

TEST_F(ScreenTest, CellsArePaintedInTheirColoursThroughTheRemapTable) {
  ConsoleSetBackColor(1);
  ConsoleSetTextColor(15);
  // The new colours apply to cells written from now on, so the clear is what turns the untouched
  // cells blue too.
  ConsoleClearScreen();
  ConsoleWrite("A");
  const int w = CellWidth();
  const int h = LineHeight();
  EXPECT_EQ(Pixel(w / 2, h / 2), platform::Rgb(255, 255, 255));  // the A's glyph
  EXPECT_EQ(Pixel(0, 0), platform::Rgb(0, 0, 255));
  EXPECT_EQ(Pixel(w + w / 2, h / 2), platform::Rgb(0, 0, 255));
  EXPECT_EQ(Pixel(79 * w + w / 2, 24 * h + h / 2), platform::Rgb(0, 0, 255));

  // Index 1 shows as entry 3 of the palette; an entry above 15 as black.
  Reopen("[VIDEO]\nTABCORES=99,3\n");
  // The list sets entries 0 and 1 only, so index 15 still maps to itself and stays white below.
  ConsoleSetBackColor(1);
  ConsoleWrite("B");
  EXPECT_EQ(Pixel(0, 0), platform::Rgb(0, 255, 255));
  EXPECT_EQ(IndexColour(0), platform::Rgb(0, 0, 0));
  EXPECT_EQ(IndexColour(15), platform::Rgb(255, 255, 255));
}

// Scrolling by copying pixels or by repainting gives the picture a full
// repaint from the grids gives.
TEST_F(ScreenTest, ScrollingKeepsThePictureTheGridsGive) {
  for (const char* lento : {"S", "N"}) {
    Reopen(std::string("[VIDEO]\nLENTO=") + lento + "\n");
    // The first 24 line feeds reach the last row and the other 16 scroll. Lengths and colours vary
    // from line to line so that a misplaced row shows, and the text colour never equals the
    // background.
    for (int i = 0; i < 40; ++i) {
      ConsoleSetBackColor(static_cast<uint8_t>(i % 8));
      ConsoleSetTextColor(static_cast<uint8_t>(15 - i % 16));
      ConsoleWrite("line " + std::to_string(i) + std::string(static_cast<size_t>(i % 30), '*') +
                   "\r\n");
    }
    const platform::Size size{kColumns * CellWidth(), kRows * LineHeight()};
    std::vector<platform::Colour> before;
    for (int y = 0; y < size.height; y += 3) {
      for (int x = 0; x < size.width; x += 3) before.push_back(*Pixel(x, y));
    }
    // The first samples show the picture as scrolling left it. Now the whole window is painted
    // again from the grids, and the same points, every third one each way, must not change.
    platform::InvalidateWindow(ConsoleWindow(), true);
    platform::UpdateWindow(ConsoleWindow());
    std::vector<platform::Colour> after;
    for (int y = 0; y < size.height; y += 3) {
      for (int x = 0; x < size.width; x += 3) after.push_back(*Pixel(x, y));
    }
    EXPECT_EQ(before, after) << "LENTO=" << lento;
  }
}

TEST_F(ScreenTest, TheStandardOutputStreamWritesHereAndPumpsAtEachFlush) {
  // The key is typed ahead of the write, so its message is still waiting when WriteLn flushes.
  Type("0:q");
  StandardOutput().WriteLn("ol\xE1");
  EXPECT_EQ(Row(0), "ol\xE1");
  EXPECT_EQ(CursorRow(), 1);
  // The flush served the pending messages: the key is queued.
  EXPECT_EQ(QueuedKeys(), std::vector<uint8_t>{'q'});
}

TEST_F(ScreenTest, TheWindowIsSizedForTheGridOfItsFont) {
  Reopen("[VIDEO]\nLARGURALETRA=10\nALTURALETRA=20\n");
  EXPECT_EQ(CellWidth(), 10);
  EXPECT_EQ(LineHeight(), 20);
  // Frame 4 on each side, caption 20 on the headless screen.
  EXPECT_EQ(ConsoleWindowSize(), (platform::Size{808, 528}));
  // 80 columns of 10 by 25 rows of 20. The frame adds 8 each way and the caption 20 in height,
  // which gives the 808 x 528 above.
  EXPECT_EQ(platform::ClientSize(ConsoleWindow()), (platform::Size{800, 500}));
  EXPECT_EQ(platform::WindowTitle(ConsoleWindow()), ConsoleWindowTitle());
  EXPECT_FALSE(ConsoleWindowTitle().empty());
  EXPECT_LE(ConsoleWindowTitle().size(), 80u);
}

}  // namespace
}  // namespace zb
