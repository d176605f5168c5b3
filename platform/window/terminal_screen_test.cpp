#include "platform/window/terminal_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/window/testing/terminal_emulator.h"

namespace zb::platform {
namespace {

using testing::TerminalEmulator;

// The console's own size, with "row N" at the start of each row, white on blue.
CellGrid NumberedRows() {
  CellGrid grid(Size{80, 25});
  grid.Fill(Rect{0, 0, 80, 25}, TerminalCell{' ', 15, 4});
  for (int y = 0; y < 25; ++y) {
    const std::string text = "row " + std::to_string(y);
    for (size_t i = 0; i < text.size(); ++i) {
      grid.Set(static_cast<int>(i), y, TerminalCell{static_cast<uint8_t>(text[i]), 15, 4});
    }
  }
  return grid;
}

TEST(TerminalColours, TheConsolesSixteenColoursAreTheTerminalsSixteen) {
  struct Case {
    Colour rgb;
    uint8_t terminal;
  };
  const Case cases[] = {
      {Rgb(0, 0, 0), 0},
      {Rgb(0, 0, 255), 4},
      {Rgb(0, 255, 0), 2},
      {Rgb(0, 255, 255), 6},
      {Rgb(255, 0, 0), 1},
      {Rgb(142, 0, 142), 5},
      {Rgb(68, 34, 34), 3},
      {Rgb(192, 192, 192), 7},
      {Rgb(128, 128, 128), 8},
      {Rgb(128, 128, 255), 12},
      {Rgb(128, 255, 128), 10},
      {Rgb(128, 255, 255), 14},
      {Rgb(255, 128, 128), 9},
      {Rgb(255, 128, 255), 13},
      {Rgb(255, 255, 0), 11},
      {Rgb(255, 255, 255), 15},
      // Others go to the nearest.
      {Rgb(10, 10, 240), 4},
      {Rgb(250, 250, 250), 15},
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalColour(c.rgb), c.terminal) << std::hex << c.rgb;
}

TEST(TerminalText, CharactersWithoutAGlyphOfOneCellShowAsBlanks) {
  EXPECT_EQ(TerminalText('a'), "a");
  EXPECT_EQ(TerminalText(0xE7), "\xC3\xA7");      // ç
  EXPECT_EQ(TerminalText(0x80), "\xE2\x82\xAC");  // €
  for (const uint8_t c : {0x00, 0x07, 0x1B, 0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D, 0xAD}) {
    EXPECT_EQ(TerminalText(c), " ") << int{c};
  }
}

TEST(TerminalScreen, TheFirstUpdateDrawsEverythingInItsColours) {
  TerminalScreen screen;
  TerminalEmulator term(80, 25);
  term.Feed(screen.Update(NumberedRows(), Size{80, 25}, Point{5, 0}, std::nullopt));
  for (int y = 0; y < 25; ++y) EXPECT_EQ(term.Row(y), "row " + std::to_string(y));
  EXPECT_EQ(term.At(0, 0).foreground, 15);
  EXPECT_EQ(term.At(79, 24).background, 4);
  // No caret: the cursor is hidden where text was written.
  EXPECT_FALSE(term.cursor_visible());
  EXPECT_EQ(term.cursor_x(), 5);
  EXPECT_EQ(term.cursor_y(), 0);
}

TEST(TerminalScreen, OnlyChangedCellsAreSentAgain) {
  TerminalScreen screen;
  CellGrid grid = NumberedRows();
  const std::string first = screen.Update(grid, Size{80, 25}, Point{}, std::nullopt);
  // Nothing changed, the cursor where it was: nothing to send.
  EXPECT_EQ(screen.Update(grid, Size{80, 25}, Point{}, std::nullopt), "");
  grid.Set(10, 3, TerminalCell{'X', 11, 1});
  const std::string change = screen.Update(grid, Size{80, 25}, Point{11, 3}, std::nullopt);
  // One move, the colours and the character, then the cursor after it.
  EXPECT_EQ(change, "\x1B[4;11H\x1B[93;41mX");
  EXPECT_LT(change.size(), first.size() / 100);
  TerminalEmulator term(80, 25);
  term.Feed(first);
  term.Feed(change);
  EXPECT_EQ(term.At(10, 3).text, "X");
  EXPECT_EQ(term.At(10, 3).foreground, 11);
  EXPECT_EQ(term.At(10, 3).background, 1);
}

TEST(TerminalScreen, TheCaretIsTheTerminalsVisibleCursor) {
  TerminalScreen screen;
  TerminalEmulator term(80, 25);
  const CellGrid grid = NumberedRows();
  term.Feed(screen.Update(grid, Size{80, 25}, Point{}, Point{7, 2}));
  EXPECT_TRUE(term.cursor_visible());
  EXPECT_EQ(term.cursor_x(), 7);
  EXPECT_EQ(term.cursor_y(), 2);
  // The caret gone: hidden again.
  term.Feed(screen.Update(grid, Size{80, 25}, Point{0, 3}, std::nullopt));
  EXPECT_FALSE(term.cursor_visible());
  EXPECT_EQ(term.cursor_y(), 3);
}

TEST(TerminalScreen, ASmallTerminalShowsThePartAroundTheCaret) {
  TerminalScreen screen;
  TerminalEmulator term(30, 10);
  const CellGrid grid = NumberedRows();
  // Row 20 is below the first ten rows: the view moves so that it is the last shown.
  term.Feed(screen.Update(grid, Size{30, 10}, Point{}, Point{3, 20}));
  EXPECT_EQ(screen.view(), (Point{0, 11}));
  EXPECT_EQ(term.Row(0), "row 11");
  EXPECT_EQ(term.Row(9), "row 20");
  EXPECT_EQ(term.cursor_y(), 9);
  EXPECT_EQ(term.cursor_x(), 3);
  // A point in view keeps it.
  term.Feed(screen.Update(grid, Size{30, 10}, Point{}, Point{3, 15}));
  EXPECT_EQ(screen.view(), (Point{0, 11}));
  EXPECT_EQ(term.cursor_y(), 4);
  // Columns too: column 70 moves the view right.
  term.Feed(screen.Update(grid, Size{30, 10}, Point{}, Point{70, 15}));
  EXPECT_EQ(screen.view(), (Point{41, 11}));
  EXPECT_EQ(term.cursor_x(), 29);
  // Back at the top left.
  term.Feed(screen.Update(grid, Size{30, 10}, Point{}, Point{0, 0}));
  EXPECT_EQ(screen.view(), (Point{0, 0}));
  EXPECT_EQ(term.Row(0), "row 0");
  EXPECT_EQ(term.Row(9), "row 9");
}

TEST(TerminalScreen, ANewSizeOrALostScreenIsDrawnAgainWhole) {
  TerminalScreen screen;
  const CellGrid grid = NumberedRows();
  TerminalEmulator term(80, 25);
  term.Feed(screen.Update(grid, Size{80, 25}, Point{}, std::nullopt));
  // A larger terminal: the grid at the top left, the rest cleared.
  term.Resize(100, 30);
  term.Feed(screen.Update(grid, Size{100, 30}, Point{}, std::nullopt));
  EXPECT_EQ(term.Row(24), "row 24");
  EXPECT_EQ(term.Row(25), "");
  EXPECT_EQ(screen.rows_used(), 25);
  // Smaller: the part around the point.
  term.Resize(40, 5);
  term.Feed(screen.Update(grid, Size{40, 5}, Point{0, 24}, std::nullopt));
  EXPECT_EQ(term.Row(4), "row 24");
  EXPECT_EQ(screen.rows_used(), 5);
  // Something else wrote over the terminal.
  term.Feed("\x1B[2J");
  screen.Invalidate();
  term.Feed(screen.Update(grid, Size{40, 5}, Point{0, 24}, std::nullopt));
  EXPECT_EQ(term.Row(0), "row 20");
  // No room at all: nothing breaks.
  EXPECT_NO_FATAL_FAILURE(screen.Update(grid, Size{0, 0}, Point{0, 24}, std::nullopt));
}

}  // namespace
}  // namespace zb::platform
