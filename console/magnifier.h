// The right-button magnifier: while the right mouse button is held, the
// window's picture, as it was when the button went down, is shown enlarged
// ZoomFactor times around the pointer, so that the point under the pointer
// stays under it. When the button goes up the text is painted again from
// the grids.
#pragma once

namespace zb {

// The zoom factor of the AMPLIF setting, taken as the window opens.
void MagnifierSetZoomFactor(int zoom);
int ZoomFactor();

// The window procedure's mouse handlers, with the pointer's position in the
// client area: right button down, mouse move, right button up.
void MagnifierStart(int x, int y);
void MagnifierMove(int x, int y);
void MagnifierEnd(int x, int y);

bool MagnifierActive();

}  // namespace zb
