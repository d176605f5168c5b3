// The screen model: the character and attribute grids of the 80 x 25 text
// screen, the cursor, the current attribute and the colour table. Writing,
// wrapping, scrolling and clearing work on the grids and have the display
// draw what changed.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/settings.h"
#include "platform/window/window.h"

namespace zb {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

// The colour of a palette entry, red, green, blue.
platform::Colour PaletteColour(int entry);

// Takes the colour settings of an opening window.
void ScreenConfigure(const ConsoleSettings& settings);

// The window's creation and destruction messages: the grids are made
// (blanks in the current attribute) and freed.
void ScreenCreate();
void ScreenDestroy();
// Whether the grids exist, which they do exactly while the window does.
bool ScreenExists();

// The writing, clearing and colour operations on an open window.
void ScreenWrite(std::string_view bytes);
void ScreenClear();
void ScreenSetTextColour(uint8_t colour);
void ScreenSetBackColour(uint8_t colour);

// Reading the model.
std::span<const uint8_t> RowCharacters(int row);
std::span<const uint8_t> RowAttributes(int row);
uint8_t AttributeAt(int column, int row);
int CursorColumn();
int CursorRow();
uint8_t CurrentAttr();
bool PixelScroll();
// The colour of a colour index through the remap table (black for a
// remapped entry above 15).
platform::Colour IndexColour(int index);

}  // namespace zb
