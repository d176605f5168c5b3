// The right-button magnifier's entry points, as the window procedure calls
// them with the mouse position in the client area, and its zoom factor
// (AMPLIF). The magnifier itself is not built yet: the handlers change
// nothing on the screen.
#pragma once

namespace zb {

void MagnifierSetZoomFactor(int zoom);
int ZoomFactor();

void MagnifierStart(int x, int y);
void MagnifierMove(int x, int y);
void MagnifierEnd(int x, int y);

}  // namespace zb
