// A font too large for the screen: the window is as large as the screen
// lets it be and shows the part of the console around the cursor. The
// headless screen is 1280 x 800 (work area 1280 x 770).
#include <gtest/gtest.h>

#include <string>

#include "console/console_test_fixture.h"
#include "console/display.h"
#include "platform/system/clock.h"

namespace zb {
namespace {

using DisplayViewTest = ConsoleTest;

constexpr platform::Colour kWhite = platform::Rgb(255, 255, 255);

// Whether the cell shows a character (the headless font draws a block of
// the text colour in each cell with a glyph), with the cell inside the window.
bool CellShowsText(int column, int row) {
  const platform::Point at = DisplayCellOrigin(column, row);
  const platform::Size client = platform::ClientSize(ConsoleWindow());
  if (at.x < 0 || at.y < 0 || at.x + CellWidth() > client.width ||
      at.y + LineHeight() > client.height) {
    return false;
  }
  const platform::Canvas canvas(ConsoleWindow());
  return canvas.PixelAt(platform::Point{at.x + CellWidth() / 2, at.y + LineHeight() / 2}) == kWhite;
}

TEST_F(DisplayViewTest, TheWholeScreenIsShownWhenItFits) {
  ConsoleWrite(std::string(80, 'x'));
  for (int r = 1; r < 25; ++r) ConsoleWrite("\r\ny");
  EXPECT_EQ(DisplayCellOrigin(0, 0), (platform::Point{0, 0}));
  EXPECT_TRUE(CellShowsText(79, 0));
  EXPECT_TRUE(CellShowsText(0, 24));
}

TEST_F(DisplayViewTest, TheRowBeingWrittenStaysInViewWithATallFont) {
  Reopen("[VIDEO]\nALTURALETRA=40\n");
  const platform::Size client = platform::ClientSize(ConsoleWindow());
  ASSERT_LT(client.height, 25 * LineHeight()) << "the window should not hold all rows";
  const int shown = client.height / LineHeight();
  // Every row written is on the screen when its text is.
  for (int r = 0; r < 25; ++r) {
    if (r > 0) ConsoleWrite("\r\n");
    ConsoleWrite("linha");
    EXPECT_TRUE(CellShowsText(0, r)) << "row " << r;
  }
  // The view moved only as far as it had to: the last row at the bottom.
  EXPECT_EQ(DisplayCellOrigin(0, 24).y, (shown - 1) * LineHeight());
  EXPECT_FALSE(CellShowsText(0, 0));
  // Scrolling keeps the last row in view with the new text on it.
  ConsoleWrite("\r\nfim");
  EXPECT_TRUE(CellShowsText(0, 24));
  EXPECT_EQ(Row(24), "fim");
  // Clearing goes back to the top.
  ConsoleClearScreen();
  EXPECT_EQ(DisplayCellOrigin(0, 0), (platform::Point{0, 0}));
  ConsoleWrite("a");
  EXPECT_TRUE(CellShowsText(0, 0));
}

TEST_F(DisplayViewTest, TheColumnBeingWrittenStaysInViewWithAWideFont) {
  Reopen("[VIDEO]\nLARGURALETRA=30\nALTURALETRA=20\n");
  const platform::Size client = platform::ClientSize(ConsoleWindow());
  ASSERT_LT(client.width, 80 * CellWidth());
  ConsoleWrite(std::string(79, 'c'));
  EXPECT_TRUE(CellShowsText(78, 0));
  EXPECT_FALSE(CellShowsText(0, 0));
  // A line end goes back to the first column, which the view shows again
  // with the cursor.
  ConsoleWrite("\r\nd");
  EXPECT_TRUE(CellShowsText(0, 1));
  EXPECT_EQ(DisplayCellOrigin(0, 1).x, 0);
}

TEST_F(DisplayViewTest, TheCaretOfAKeyBeingAwaitedIsInView) {
  Reopen("[VIDEO]\nALTURALETRA=40\n");
  for (int r = 0; r < 24; ++r) ConsoleWrite("\r\n");
  ConsoleWrite("> ");
  // The caret as the awaited key arrives.
  static std::optional<platform::CaretState> caret;
  caret.reset();
  platform::SetMessageHook(platform::kKeyDownMessage,
                           [](const platform::Message&) { caret = platform::CurrentCaret(); });
  // Later than now, so that the read waits for it.
  Type(std::to_string(platform::ClockMs() + 100) + ":a");
  EXPECT_EQ(ConsoleReadKey(), 'a');
  platform::SetMessageHook(platform::kKeyDownMessage, {});
  ASSERT_TRUE(caret);
  EXPECT_TRUE(caret->visible);
  // It underlines the cursor's cell, inside the window.
  const platform::Point cell = DisplayCellOrigin(2, 24);
  EXPECT_EQ(caret->rect.left, cell.x);
  EXPECT_EQ(caret->rect.top, cell.y + FontAscent());
  const platform::Size client = platform::ClientSize(ConsoleWindow());
  EXPECT_GE(caret->rect.top, 0);
  EXPECT_LE(caret->rect.bottom, client.height);
}

}  // namespace
}  // namespace zb
