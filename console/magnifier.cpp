#include "console/magnifier.h"

namespace zb {
namespace {
int g_zoom = 2;
}  // namespace

void MagnifierSetZoomFactor(int zoom) {
  g_zoom = zoom;
}

int ZoomFactor() {
  return g_zoom;
}

void MagnifierStart(int, int) {}
void MagnifierMove(int, int) {}
void MagnifierEnd(int, int) {}

}  // namespace zb
