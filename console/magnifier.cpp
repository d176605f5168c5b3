#include "console/magnifier.h"

#include <algorithm>
#include <optional>

#include "console/console.h"
#include "console/console_window.h"
#include "platform/window/window.h"

namespace zb {
namespace {

constexpr int kDefaultZoom = 2;

struct Magnifier {
  int zoom = kDefaultZoom;
  // Held exactly while the magnifier is active.
  std::optional<platform::Bitmap> snapshot;
};

Magnifier& M() {
  static Magnifier magnifier;
  return magnifier;
}

// The snapshot's rectangle that fills the window: a window's size divided
// by the zoom, from (x - x div z, y - y div z), so that the pixel under the
// pointer shows itself.
void DrawAt(int x, int y) {
  Magnifier& m = M();
  if (!m.snapshot) return;
  const platform::Size size = m.snapshot->size();
  const int z = m.zoom;
  const int left = std::max(0, x - x / z);
  const int top = std::max(0, y - y / z);
  const platform::Rect from{left, top, left + size.width / z, top + size.height / z};
  platform::Canvas canvas(ConsoleWindow());
  canvas.StretchFromBitmap(*m.snapshot, from, platform::Rect{0, 0, size.width, size.height});
}

}  // namespace

void MagnifierSetZoomFactor(int zoom) {
  // AMPLIF keeps the three low bits of its first character's code, so *8*
  // or *0* give 0, which would divide by zero when drawing: the default
  // zoom stands in for it (and for anything else out of range).
  M().zoom = zoom >= 1 && zoom <= 7 ? zoom : kDefaultZoom;
}

int ZoomFactor() {
  return M().zoom;
}

void MagnifierStart(int x, int y) {
  Magnifier& m = M();
  if (m.snapshot) return;
  // The snapshot has the window's outer size as it opened; the client's
  // pixels fill it from (0, 0), the rest stays black.
  const platform::Size size = ConsoleWindowSize();
  m.snapshot.emplace(size);
  const platform::Canvas window(ConsoleWindow());
  window.CopyToBitmap(platform::Rect{0, 0, size.width, size.height}, *m.snapshot,
                      platform::Point{0, 0});
  DrawAt(x, y);
}

void MagnifierMove(int x, int y) {
  DrawAt(x, y);
}

void MagnifierEnd(int, int) {
  Magnifier& m = M();
  m.snapshot.reset();
  platform::InvalidateWindow(ConsoleWindow(), true);
}

bool MagnifierActive() {
  return M().snapshot.has_value();
}

}  // namespace zb
