// Showing the screen model in the console window: the font and its cell
// metrics, drawing runs of a row, the paint handler, the size limits and
// scrolling the picture.
#pragma once

#include "console/settings.h"
#include "platform/window/window.h"

namespace zb {

// Makes the font the settings ask for; without one the platform's fixed
// system font is used.
void DisplayCreateFont(const ConsoleSettings& settings);
// Deletes the font (drawing goes back to the fixed system font).
void DisplayDeleteFont();

// The outer size of a window for 80 x 25 cells of the font, measured on the
// screen; also takes the font's overhang as the offset of drawn text.
platform::Size DisplayOuterSize();

// The size-limit query: measures the font in the window and answers the
// maximized size and the tracking limits.
void DisplaySizeLimits(platform::SizeLimits& limits);

// The paint request: draws the cells the update rectangle touches.
void DisplayPaint();

// Draws columns x1 up to x2 (exclusive) of a row at once.
void DisplayDrawStretch(int row, int x1, int x2);

// After the grids moved up one row: the picture follows, by copying pixels
// when pixel scrolling is on and the window is active and well on the
// screen, else by a repaint; either way before this returns.
void DisplayScrollUp();

// The whole window painted again from the grids, before this returns.
void DisplayRepaint();

// A window too small for the whole screen (a large font on a small screen)
// shows the part around the cursor: after the cursor moved, the view moves
// with it when it has to, and the window is painted again.
void DisplayFollowCursor();

// The pixel position in the window of a cell's top left corner, as the
// view shows it.
platform::Point DisplayCellOrigin(int column, int row);

// Cell metrics in pixels, as the size-limit query measured them.
int CellWidth();
int LineHeight();
int FontAscent();

}  // namespace zb
