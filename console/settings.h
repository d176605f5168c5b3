// The console's settings: sections VIDEO and BRAILLE of ZELBAR.INI in the
// Windows folder, read once as the window opens.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/window/window.h"

namespace zb {

struct ConsoleSettings {
  std::array<uint8_t, 16> colour_remap{};  // TABCORES over the identity
  bool colours_fixed = false;              // CORESFIXAS
  bool pixel_scroll = false;               // LENTO
  uint8_t attribute = 0x07;                // CORFUNDO * 16 | CORLETRA
  int braille_mode = 0;                    // MODO
  int zoom_factor = 2;                     // AMPLIF
  std::string font_face;                   // FONTE; empty: the platform's choice
  int font_width = 0;                      // LARGURALETRA
  int font_height = 0;                     // ALTURALETRA
  bool maximized = false;                  // CANTOTELA
};

// The settings as the file gives them, with the defaults for missing keys;
// the font size defaults scale with the work area and are made small enough
// that 80 x 25 cells fit in it beside the window's decoration (frame and
// caption, in pixels).
ConsoleSettings ReadConsoleSettings(const platform::Rect& work_area,
                                    platform::Size decoration = {});

// A TABCORES value applied to the identity table: entries from the left,
// up to 16, a blank beside a comma ending the list after the entry next to
// it (whose leading digits still count).
std::array<uint8_t, 16> ReadColourTable(std::string_view value);

}  // namespace zb
