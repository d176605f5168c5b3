/*
 * Draws the grid of characters and attributes into the console window and keeps the font and cell
 * metrics needed for that. DisplayOuterSize measures the font before a window exists, and
 * DisplaySizeLimits measures it again in the window and stores the cell size that painting and
 * scrolling use. Paint requests and direct drawing both end in DrawStretchOn, which reads the
 * grids afresh, so the window holds no text of its own.
 */
#include "console/display.h"

#include <algorithm>
#include <optional>

#include "console/console.h"
#include "console/screen.h"

namespace zb {
namespace {

// The metrics start as an 8 x 16 cell and keep these values until the first size-limit query. The
// text offset is set apart from them, by DisplayOuterSize.
struct Display {
  std::optional<platform::Font> font;
  int cell_width = 8;
  int line_height = 16;
  int ascent = 13;
  int text_offset = 0;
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
  // Columns outside the row are cut off, so callers may pass a wider stretch.
  x1 = std::max(0, x1);
  x2 = std::min(kColumns, x2);
  if (x2 <= x1) return;
  const auto chars = RowCharacters(row);
  const auto attrs = RowAttributes(row);
  // Without grids there is nothing to draw.
  if (chars.empty()) return;
  const Display& d = D();
  // One text call per run of equal attributes.
  for (int x = x1; x < x2;) {
    int end = x + 1;
    while (end < x2 && attrs[end] == attrs[x]) ++end;
    const uint8_t a = attrs[x];
    // The low four bits are the text colour and the high four the background: 0x1E gives colour 14
    // on colour 1.
    canvas.SetColours(IndexColour(a & 15), IndexColour(a >> 4));
    const std::string_view run(reinterpret_cast<const char*>(chars.data()) + x,
                               static_cast<size_t>(end - x));
    canvas.DrawText(platform::Point{x * d.cell_width + d.text_offset, row * d.line_height}, run);
    x = end;
  }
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
  D().font.reset();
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
  platform::PaintCycle paint(ConsoleWindow());
  paint.SelectFont(SelectedFont());
  const platform::Rect& r = paint.UpdateRect();
  const Display& d = D();
  // The first cell is rounded down and the end rounded up, so cells touched in part are drawn
  // whole. With 8-pixel cells, an update from 10 to 17 gives x1 = 1 and x2 = 24 / 8 = 3, columns 1
  // and 2.
  const int x1 = std::max(0, r.left / d.cell_width);
  const int x2 = std::min(kColumns, (r.right + d.cell_width - 1) / d.cell_width);
  const int y1 = std::max(0, r.top / d.line_height);
  const int y2 = std::min(kRows, (r.bottom + d.line_height - 1) / d.line_height);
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
  // Copying works on what the window shows at the moment, so it is used only under these
  // conditions; otherwise the window is painted again from the grids.
  if (PixelScroll() && platform::ActiveWindow() == window &&
      platform::WindowRect(window).bottom < sys.screen.height - 32) {
    platform::Canvas canvas(window);
    const int width = kColumns * d.cell_width;
    // With 16-pixel lines, pixels 16 to 400 move up to 0, and the last line, 384 to 400, is then
    // filled with the current background colour.
    canvas.CopyPixels(platform::Rect{0, d.line_height, width, kRows * d.line_height},
                      platform::Point{0, 0});
    canvas.Fill(platform::Rect{0, (kRows - 1) * d.line_height, width, kRows * d.line_height},
                IndexColour(CurrentAttr() >> 4));
  } else {
    platform::InvalidateWindow(window, false);
  }
  // Done after either branch, so a paint request still waiting is also served before the return.
  platform::UpdateWindow(window);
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
