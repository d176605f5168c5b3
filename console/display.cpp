#include "console/display.h"

#include <algorithm>
#include <optional>

#include "console/console.h"
#include "console/screen.h"

namespace zb {
namespace {

struct Display {
  std::optional<platform::Font> font;
  int cell_width = 8;
  int line_height = 16;
  int ascent = 13;
  int text_offset = 0;
  // The first column and row the window shows: not 0 only when the window
  // is too small for the whole screen (a font larger than the screen allows).
  int view_column = 0;
  int view_row = 0;
};

Display& D() {
  static Display display;
  return display;
}

// The pointer goes into the shared state and is void once the font is replaced or deleted, so use
// it only for a canvas that ends with the current call. Null means no font was made.
const platform::Font* SelectedFont() {
  return D().font ? &*D().font : nullptr;
}

void DrawStretchOn(platform::Canvas& canvas, int row, int x1, int x2) {
  x1 = std::max(0, x1);
  x2 = std::min(kColumns, x2);
  if (x2 <= x1) return;
  const auto chars = RowCharacters(row);
  const auto attrs = RowAttributes(row);
  if (chars.empty()) return;
  const Display& d = D();
  // One text call per run of equal attributes.
  for (int x = x1; x < x2;) {
    int end = x + 1;
    while (end < x2 && attrs[end] == attrs[x]) ++end;
    const uint8_t a = attrs[x];
    canvas.SetColours(IndexColour(a & 15), IndexColour(a >> 4));
    const std::string_view run(reinterpret_cast<const char*>(chars.data()) + x,
                               static_cast<size_t>(end - x));
    const platform::Point at = DisplayCellOrigin(x, row);
    canvas.DrawText(platform::Point{at.x + d.text_offset, at.y}, run);
    x = end;
  }
}

// The first cell shown along one axis so that the cell at wanted is among
// the shown ones. The view stays while the cell is in it; otherwise the
// cell becomes the last one shown, so that what was written before it is
// in view too.
int FollowAxis(int first, int shown, int wanted, int cells) {
  if (shown >= cells) return 0;
  if (wanted < first || wanted >= first + shown) first = wanted - shown + 1;
  return std::clamp(first, 0, cells - shown);
}

// Moves the view so that the cursor's cell is shown; answers whether it moved.
bool FollowCursor() {
  Display& d = D();
  const platform::Size client = platform::ClientSize(ConsoleWindow());
  const int columns = std::max(1, client.width / d.cell_width);
  const int rows = std::max(1, client.height / d.line_height);
  // The cursor may stand past the last column; its row is what counts then.
  const int column = std::min(CursorColumn(), kColumns - 1);
  const int view_column = FollowAxis(d.view_column, columns, column, kColumns);
  const int view_row = FollowAxis(d.view_row, rows, CursorRow(), kRows);
  if (view_column == d.view_column && view_row == d.view_row) return false;
  d.view_column = view_column;
  d.view_row = view_row;
  return true;
}

}  // namespace

void DisplayCreateFont(const ConsoleSettings& settings) {
  platform::FontRequest request;
  request.face = settings.font_face;
  request.height = settings.font_height;
  request.width = settings.font_width;
  request.weight = 0;
  D().font = platform::Font::Create(request);
}

void DisplayDeleteFont() {
  Display& d = D();
  d.font.reset();
  // A window made again shows the screen from its corner.
  d.view_column = 0;
  d.view_row = 0;
}

platform::Size DisplayOuterSize() {
  // Canvas 0 is the screen, as the window to be sized does not exist yet.
  platform::Canvas screen(0);
  screen.SelectFont(SelectedFont());
  const platform::FontMetrics m = screen.Metrics();
  const platform::SystemMetrics sys = platform::GetSystemMetrics();
  D().text_offset = m.overhang;
  // With an 8 x 16 font and no external leading, the cells take 80 * 8 = 640 by 25 * 16 = 400
  // pixels, to which the frame on both sides and the caption are added.
  return platform::Size{
      2 * sys.sizing_frame.width + kColumns * m.average_width,
      2 * sys.sizing_frame.height + kRows * (m.height + m.external_leading) + sys.caption_height};
}

void DisplaySizeLimits(platform::SizeLimits& limits) {
  platform::Canvas canvas(ConsoleWindow());
  canvas.SelectFont(SelectedFont());
  const platform::FontMetrics m = canvas.Metrics();
  Display& d = D();
  // Never 0: paint requests divide by them.
  d.cell_width = std::max(1, m.average_width);
  d.line_height = std::max(1, m.height + m.external_leading);
  d.ascent = m.ascent;
  const platform::SystemMetrics sys = platform::GetSystemMetrics();
  const platform::Size frame = sys.sizing_frame;
  // The cells are capped at the screen size, the frame being added afterwards. Cells 20 pixels
  // wide need 1600, so a screen 1280 wide limits them to 1280.
  const platform::Size largest{
      std::min(kColumns * d.cell_width, sys.screen.width) + 2 * frame.width,
      std::min(sys.caption_height + kRows * d.line_height, sys.screen.height) + 2 * frame.height};
  limits.max_size = largest;
  limits.max_track = largest;
  // The window cannot be dragged smaller than 16 columns by 4 rows.
  limits.min_track = platform::Size{2 * frame.width + 16 * d.cell_width,
                                    2 * frame.height + 4 * d.line_height + sys.caption_height};
}

void DisplayPaint() {
  // A window resized smaller than the screen keeps the cursor in view;
  // the part this cycle does not cover is painted by the next.
  if (ScreenExists() && FollowCursor()) platform::InvalidateWindow(ConsoleWindow(), false);
  platform::PaintCycle paint(ConsoleWindow());
  paint.SelectFont(SelectedFont());
  const platform::Rect& r = paint.UpdateRect();
  const Display& d = D();
  const int x1 = std::max(0, r.left / d.cell_width + d.view_column);
  const int x2 = std::min(kColumns, (r.right + d.cell_width - 1) / d.cell_width + d.view_column);
  const int y1 = std::max(0, r.top / d.line_height + d.view_row);
  const int y2 = std::min(kRows, (r.bottom + d.line_height - 1) / d.line_height + d.view_row);
  for (int y = y1; y < y2; ++y) DrawStretchOn(paint, y, x1, x2);
}

void DisplayDrawStretch(int row, int x1, int x2) {
  if (x2 <= x1) return;
  platform::Canvas canvas(ConsoleWindow());
  canvas.SelectFont(SelectedFont());
  DrawStretchOn(canvas, row, x1, x2);
}

void DisplayScrollUp() {
  const platform::WindowId window = ConsoleWindow();
  const Display& d = D();
  const platform::SystemMetrics sys = platform::GetSystemMetrics();
  // Pixels are copied only while the whole screen is shown from its corner.
  if (PixelScroll() && d.view_column == 0 && d.view_row == 0 &&
      platform::ActiveWindow() == window &&
      platform::WindowRect(window).bottom < sys.screen.height - 32) {
    platform::Canvas canvas(window);
    const int width = kColumns * d.cell_width;
    canvas.CopyPixels(platform::Rect{0, d.line_height, width, kRows * d.line_height},
                      platform::Point{0, 0});
    canvas.Fill(platform::Rect{0, (kRows - 1) * d.line_height, width, kRows * d.line_height},
                IndexColour(CurrentAttr() >> 4));
  } else {
    platform::InvalidateWindow(window, false);
  }
  platform::UpdateWindow(window);
}

void DisplayFollowCursor() {
  if (!FollowCursor()) return;
  DisplayRepaint();
}

platform::Point DisplayCellOrigin(int column, int row) {
  const Display& d = D();
  return platform::Point{(column - d.view_column) * d.cell_width,
                         (row - d.view_row) * d.line_height};
}

void DisplayRepaint() {
  const platform::WindowId window = ConsoleWindow();
  platform::InvalidateWindow(window, false);
  platform::UpdateWindow(window);
}

int CellWidth() {
  return D().cell_width;
}

int LineHeight() {
  return D().line_height;
}

int FontAscent() {
  return D().ascent;
}

}  // namespace zb
