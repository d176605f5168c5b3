/*
 * Turns a grid of character cells into the escape sequences that bring a terminal up to date.
 * TerminalScreen keeps a copy of what it has sent, and each Update chooses the visible part of the
 * grid, compares it with that copy and emits only the differing cells, then places the cursor. The
 * copy changes as the bytes are built, so each returned string must reach the terminal whole and
 * in order; after a loss, Invalidate makes the next Update start from a cleared screen.
 */
#include "platform/window/terminal_screen.h"

#include <algorithm>
#include <array>

#include "base/text.h"

namespace zb::platform {
namespace {

struct Named {
  Colour rgb;
  uint8_t terminal;
};

// The window colours of the console's palette and the terminal colour each
// stands for.
constexpr std::array<Named, 16> kColours = {{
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
}};

// Sum of the squared differences of the three 8-bit channels, at most 3 * 255 * 255 = 195075, so
// an int holds it. No root is taken, as only the order of distances matters.
int Distance(Colour a, Colour b) {
  int sum = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

// As the console's window follows its cursor: the view stays while the
// point is in it, else the point becomes the last cell shown.
int Follow(int first, int shown, int wanted, int cells) {
  if (shown >= cells) return 0;
  // With 10 of 25 rows shown from row 0, wanted 20 gives 20 - 10 + 1 = 11. Moving back works the
  // same way: from 11, wanted 3 gives -6, which the clamp turns into 0.
  if (wanted < first || wanted >= first + shown) first = wanted - shown + 1;
  return std::clamp(first, 0, cells - shown);
}

// The sequence takes the row first and counts from 1, so cell (10, 3) becomes "ESC [ 4 ; 11 H".
std::string MoveTo(int x, int y) {
  return "\x1B[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
}

// Colours 0 to 7 use codes 30 and 40 upwards, the bright ones 90 and 100: text 11 on back 1 gives
// "93;41".
std::string Colours(uint8_t text, uint8_t back) {
  const int t = text < 8 ? 30 + text : 90 + (text & 7);
  const int b = back < 8 ? 40 + back : 100 + (back & 7);
  return "\x1B[" + std::to_string(t) + ";" + std::to_string(b) + "m";
}

}  // namespace

// The cell count is taken from the clamped size_, so size_ must stay declared before cells_. A
// negative side gives an empty grid.
CellGrid::CellGrid(Size size)
    : size_{std::max(0, size.width), std::max(0, size.height)},
      cells_(static_cast<size_t>(size_.width) * size_.height) {}

TerminalCell CellGrid::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= size_.width || y >= size_.height) return TerminalCell{};
  return cells_[static_cast<size_t>(y) * size_.width + x];
}

void CellGrid::Set(int x, int y, const TerminalCell& cell) {
  if (x < 0 || y < 0 || x >= size_.width || y >= size_.height) return;
  cells_[static_cast<size_t>(y) * size_.width + x] = cell;
}

void CellGrid::Fill(const Rect& rect, const TerminalCell& cell) {
  const Rect r = Intersection(rect, Rect{0, 0, size_.width, size_.height});
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) Set(x, y, cell);
  }
}

void CellGrid::Copy(const Rect& from, Point to) {
  const Rect source = Intersection(from, Rect{0, 0, size_.width, size_.height});
  if (source.Empty()) return;
  // Reading from a snapshot keeps overlapping copies right whatever the loop order.
  const CellGrid before = *this;
  for (int y = source.top; y < source.bottom; ++y) {
    for (int x = source.left; x < source.right; ++x) {
      // Offsets count from the unclipped rectangle, so clipping does not shift the rest: with
      // from.left -2 and to.x 5, column 0 lands at 7.
      Set(to.x + x - from.left, to.y + y - from.top, before.At(x, y));
    }
  }
}

uint8_t TerminalColour(Colour colour) {
  colour &= 0xFFFFFF;
  const Named* best = &kColours[0];
  for (const Named& n : kColours) {
    // Strictly less, so on a tie the earlier entry of the table wins.
    if (Distance(n.rgb, colour) < Distance(best->rgb, colour)) best = &n;
  }
  return best->terminal;
}

std::string TerminalText(uint8_t c) {
  switch (c) {
    case 0x7F:
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D:
    case 0xAD:
      return " ";
    default:
      // Sent as they are, control characters would move the cursor or start a sequence instead of
      // filling one cell.
      if (c < 0x20) return " ";
      return Cp1252ToUtf8(std::string(1, static_cast<char>(c)));
  }
}

void TerminalScreen::Invalidate() {
  whole_ = true;
}

std::string TerminalScreen::Update(const CellGrid& grid, Size terminal, Point focus,
                                   std::optional<Point> cursor) {
  std::string out;
  const Size term{std::max(0, terminal.width), std::max(0, terminal.height)};
  const int columns = std::min(term.width, grid.size().width);
  const int rows = std::min(term.height, grid.size().height);
  const Point anchor = cursor.value_or(focus);
  const Point view{Follow(view_.x, columns, anchor.x, grid.size().width),
                   Follow(view_.y, rows, anchor.y, grid.size().height)};
  // shown_ is indexed by terminal cell, so a moved view or new size makes it useless for
  // comparison.
  if (term != terminal_ || view != view_) whole_ = true;
  terminal_ = term;
  view_ = view;
  shown_rows_ = rows;

  std::optional<Point> pen;  // where the terminal's cursor stands, when known
  std::optional<std::pair<uint8_t, uint8_t>> pen_colours;
  if (whole_) {
    // Everything is drawn again onto a cleared terminal.
    out += "\x1B[0m\x1B[2J";
    shown_ = CellGrid(term);
    for (int y = 0; y < term.height; ++y) {
      // Colour 255 matches no cell with colours 0 to 15, so each cell the grid covers is drawn
      // below.
      for (int x = 0; x < term.width; ++x) shown_.Set(x, y, TerminalCell{0, 255, 255});
    }
    // Beyond the grid the terminal stays cleared.
    shown_.Fill(Rect{columns, 0, term.width, term.height}, TerminalCell{});
    shown_.Fill(Rect{0, rows, term.width, term.height}, TerminalCell{});
    whole_ = false;
    // Forgetting the state makes the code below send the show or hide sequence again.
    cursor_visible_.reset();
  }
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      const TerminalCell want = grid.At(view.x + x, view.y + y);
      if (shown_.At(x, y) == want) continue;
      if (!pen || *pen != Point{x, y}) out += MoveTo(x, y);
      // Neighbouring cells of the same colours share one colour sequence; the first cell drawn in
      // an update always sends its own.
      if (!pen_colours || *pen_colours != std::make_pair(want.text, want.back)) {
        out += Colours(want.text, want.back);
        pen_colours = std::make_pair(want.text, want.back);
      }
      out += TerminalText(want.character);
      shown_.Set(x, y, want);
      // At the last column the terminal's cursor does not move on.
      pen = x + 1 < term.width ? std::optional<Point>(Point{x + 1, y}) : std::nullopt;
    }
  }
  // The cursor: at the caret and visible, else hidden where text was written.
  const bool visible = cursor.has_value();
  // The inner max keeps the clamp's upper bound from falling below 0 when no column or row is
  // shown.
  const Point at{std::clamp(anchor.x - view.x, 0, std::max(0, columns - 1)),
                 std::clamp(anchor.y - view.y, 0, std::max(0, rows - 1))};
  // Any output may have moved the terminal's cursor, so it is placed again even if its target is
  // unchanged.
  if (!out.empty() || !cursor_visible_ || *cursor_visible_ != visible || at != cursor_at_) {
    if (!pen || *pen != at) out += MoveTo(at.x, at.y);
    if (!cursor_visible_ || *cursor_visible_ != visible) {
      out += visible ? "\x1B[?25h" : "\x1B[?25l";
      cursor_visible_ = visible;
    }
    cursor_at_ = at;
  }
  return out;
}

}  // namespace zb::platform
