/*
 * Turns bytes written to the console into cells of two parallel grids, characters and attributes,
 * and tells the display which stretch of a row to redraw. The state sits in one Screen reached
 * through S(); an empty character grid means there is no window, and writing and clearing then do
 * nothing while row reads give empty spans. ScreenConfigure has to run before ScreenCreate for the
 * first blanks to take the configured attribute. The Console operations call ConsoleOpen first and
 * then pass on to the Screen functions.
 */
#include "console/screen.h"

#include <algorithm>
#include <vector>

#include "console/console.h"
#include "console/console_window.h"
#include "console/display.h"

namespace zb {
namespace {

constexpr std::array<platform::Colour, 16> kConsolePalette = {
    platform::Rgb(0, 0, 0),       platform::Rgb(0, 0, 255),     platform::Rgb(0, 255, 0),
    platform::Rgb(0, 255, 255),   platform::Rgb(255, 0, 0),     platform::Rgb(142, 0, 142),
    platform::Rgb(68, 34, 34),    platform::Rgb(192, 192, 192), platform::Rgb(128, 128, 128),
    platform::Rgb(128, 128, 255), platform::Rgb(128, 255, 128), platform::Rgb(128, 255, 255),
    platform::Rgb(255, 128, 128), platform::Rgb(255, 128, 255), platform::Rgb(255, 255, 0),
    platform::Rgb(255, 255, 255)};

constexpr uint8_t kBlank = 32;
constexpr size_t kCells = static_cast<size_t>(kColumns) * kRows;

struct Screen {
  std::vector<uint8_t> chars;  // rows x columns, empty while there is no window
  std::vector<uint8_t> attrs;
  int column = 0;  // may stand at kColumns: the next printable byte wraps first
  int row = 0;
  uint8_t attr = 0x07;
  bool colours_fixed = false;
  bool pixel_scroll = false;
  std::array<uint8_t, 16> remap{};
};

Screen& S() {
  static Screen screen = [] {
    Screen s;
    for (size_t i = 0; i < s.remap.size(); ++i) s.remap[i] = static_cast<uint8_t>(i);
    return s;
  }();
  return screen;
}

size_t Cell(int column, int row) {
  return static_cast<size_t>(row) * kColumns + column;
}

// Touched columns of the cursor's row, drawn when the write ends or the
// row is left.
struct Touched {
  // A half-open range: a write that starts at column 5 begins with 5, 5 and has 5, 6 after one
  // character.
  int low;
  int high;
};

void Scroll() {
  Screen& s = S();
  // Rows move towards the front, so the forward copy reads each cell of the overlapping ranges
  // before overwriting it.
  std::copy(s.chars.begin() + kColumns, s.chars.end(), s.chars.begin());
  std::copy(s.attrs.begin() + kColumns, s.attrs.end(), s.attrs.begin());
  std::fill(s.chars.end() - kColumns, s.chars.end(), kBlank);
  std::fill(s.attrs.end() - kColumns, s.attrs.end(), s.attr);
  DisplayScrollUp();
}

void LineFeed(Touched& touched) {
  Screen& s = S();
  // Drawn before the row number changes, since the columns belong to the row being left.
  DisplayDrawStretch(s.row, touched.low, touched.high);
  touched = Touched{0, 0};
  ++s.row;
  if (s.row > kRows - 1) {
    s.row = kRows - 1;
    Scroll();
  }
}

}  // namespace

platform::Colour PaletteColour(int entry) {
  return entry >= 0 && entry < 16 ? kConsolePalette[entry] : platform::Rgb(0, 0, 0);
}

void ScreenConfigure(const ConsoleSettings& settings) {
  Screen& s = S();
  s.remap = settings.colour_remap;
  s.colours_fixed = settings.colours_fixed;
  s.pixel_scroll = settings.pixel_scroll;
  s.attr = settings.attribute;
}

void ScreenCreate() {
  Screen& s = S();
  s.chars.assign(kCells, kBlank);
  s.attrs.assign(kCells, s.attr);
}

void ScreenDestroy() {
  Screen& s = S();
  s.chars.clear();
  s.attrs.clear();
  s.column = 0;
  s.row = 0;
}

bool ScreenExists() {
  return !S().chars.empty();
}

void ScreenWrite(std::string_view bytes) {
  Screen& s = S();
  if (!ScreenExists()) return;
  Touched touched{s.column, s.column};
  for (const char ch : bytes) {
    // Unsigned, so that bytes from 128 up count as printable instead of comparing as negative
    // where char is signed.
    const auto b = static_cast<uint8_t>(ch);
    if (b == 7) {
      platform::MessageBeep();
    } else if (b == 8) {
      if (s.column > 0) {
        --s.column;
        s.chars[Cell(s.column, s.row)] = kBlank;
        s.attrs[Cell(s.column, s.row)] = s.attr;
        // The upper end needs no change: it is never below the cursor's column, so the erased cell
        // already lies under it.
        touched.low = std::min(touched.low, s.column);
      }
    } else if (b == 10) {
      LineFeed(touched);
      s.column = 0;
    } else if (b == 13) {
      s.column = 0;
    } else if (b >= 32) {
      // Wrapping waits for the next printable byte: 80 characters leave the cursor at column 80 of
      // the same row, and a line feed after them moves down one row, not two.
      if (s.column == kColumns) {
        s.column = 0;
        LineFeed(touched);
      }
      s.chars[Cell(s.column, s.row)] = b;
      s.attrs[Cell(s.column, s.row)] = s.attr;
      // Also the lowest: after a CR the cells left of where the write began
      // change too, and must be drawn.
      touched.low = std::min(touched.low, s.column);
      ++s.column;
      touched.high = std::max(touched.high, s.column);
    }
    // Other control bytes (TAB among them) leave no trace.
  }
  DisplayDrawStretch(s.row, touched.low, touched.high);
  DisplayFollowCursor();
}

void ScreenClear() {
  Screen& s = S();
  if (!ScreenExists()) return;
  std::fill(s.chars.begin(), s.chars.end(), kBlank);
  std::fill(s.attrs.begin(), s.attrs.end(), s.attr);
  s.column = 0;
  s.row = 0;
  DisplayFollowCursor();
  DisplayRepaint();
}

void ScreenSetTextColour(uint8_t colour) {
  Screen& s = S();
  if (!s.colours_fixed) s.attr = static_cast<uint8_t>((s.attr & 0xF0) | (colour & 0x0F));
}

void ScreenSetBackColour(uint8_t colour) {
  Screen& s = S();
  // The cast drops what the shift pushes past the byte: 0x12 becomes 0x120 and is kept as 0x20, so
  // an attribute of 0x1E turns into 0x2E.
  if (!s.colours_fixed) s.attr = static_cast<uint8_t>((s.attr & 0x0F) | (colour << 4));
}

// The span points into the grid itself, so it must not be used after ScreenDestroy.
std::span<const uint8_t> RowCharacters(int row) {
  if (!ScreenExists() || row < 0 || row >= kRows) return {};
  return std::span<const uint8_t>(S().chars).subspan(Cell(0, row), kColumns);
}

std::span<const uint8_t> RowAttributes(int row) {
  if (!ScreenExists() || row < 0 || row >= kRows) return {};
  return std::span<const uint8_t>(S().attrs).subspan(Cell(0, row), kColumns);
}

uint8_t AttributeAt(int column, int row) {
  const auto attrs = RowAttributes(row);
  return column >= 0 && column < kColumns && !attrs.empty() ? attrs[column] : 0;
}

int CursorColumn() {
  return S().column;
}

int CursorRow() {
  return S().row;
}

uint8_t CurrentAttr() {
  return S().attr;
}

bool PixelScroll() {
  return S().pixel_scroll;
}

platform::Colour IndexColour(int index) {
  // Only the low four bits count, so a whole attribute gives its text colour: 0x1E looks up place
  // 14 of the remap.
  return PaletteColour(S().remap[index & 15]);
}

// ---- The console's operations

void ConsoleWrite(std::string_view bytes) {
  // Without a window ScreenWrite would drop the bytes. The mirror gets them as they came, control
  // bytes included.
  ConsoleOpen();
  platform::MirrorConsoleText(bytes);
  ScreenWrite(bytes);
}

void ConsoleClearScreen() {
  ConsoleOpen();
  ScreenClear();
}

void ConsoleSetTextColor(uint8_t colour) {
  ConsoleOpen();
  ScreenSetTextColour(colour);
}

void ConsoleSetBackColor(uint8_t colour) {
  ConsoleOpen();
  ScreenSetBackColour(colour);
}

}  // namespace zb
