// What the terminal backend shows: a grid of character cells in the
// terminal's 16 colours, and the bytes that bring a terminal from what it
// shows to a new grid, redrawing only the cells that changed. A terminal
// smaller than the grid shows the part around a point of interest (the
// caret, or where text was last written).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/window.h"

namespace zb::platform {

// One cell: a Windows-1252 character and the terminal's colour numbers
// (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white,
// 8 to 15 their bright forms).
struct TerminalCell {
  uint8_t character = ' ';
  uint8_t text = 7;
  uint8_t back = 0;
  bool operator==(const TerminalCell&) const = default;
};

class CellGrid {
 public:
  CellGrid() = default;
  CellGrid(Size size);
  Size size() const { return size_; }
  // Cells outside the grid read as blanks and are not written.
  TerminalCell At(int x, int y) const;
  void Set(int x, int y, const TerminalCell& cell);
  void Fill(const Rect& rect, const TerminalCell& cell);
  // Overlapping rectangles copy as if through a temporary.
  void Copy(const Rect& from, Point to);

 private:
  Size size_;
  std::vector<TerminalCell> cells_;
};

// The terminal colour closest to a window colour; the console's 16 colours
// map onto the terminal's 16 one to one.
uint8_t TerminalColour(Colour colour);

// The UTF-8 a terminal shows for a character: a blank for those without a
// glyph of one cell (control characters, the soft hyphen).
std::string TerminalText(uint8_t cp1252);

class TerminalScreen {
 public:
  // The bytes that make a terminal of the size show the grid. The view (the
  // grid's part shown) keeps its place while focus is in it and otherwise
  // moves so that focus is shown; a visible cursor is the terminal's cursor
  // at its cell, else the cursor is hidden and stands at focus.
  std::string Update(const CellGrid& grid, Size terminal, Point focus, std::optional<Point> cursor);
  // The next update redraws the whole terminal (its contents were lost).
  void Invalidate();
  // The grid's cell shown at the terminal's top left.
  Point view() const { return view_; }
  // How many rows of the terminal hold the grid (after the last update).
  int rows_used() const { return shown_rows_; }

 private:
  CellGrid shown_;  // what the terminal shows, in terminal cells
  Size terminal_;
  Point view_;
  bool whole_ = true;
  int shown_rows_ = 0;
  std::optional<bool> cursor_visible_;
  Point cursor_at_;
};

}  // namespace zb::platform
