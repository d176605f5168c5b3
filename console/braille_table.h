// The braille cells and their characters: the code page 1252 character of
// each of the 64 cells of six dots, Portuguese accented letters among them.
#pragma once

#include <array>
#include <cstdint>

namespace zb {

// Indexed by the cell's dots, dots 1 to 6 as bits 1, 2, 4, 8, 16 and 32.
extern const std::array<uint8_t, 64> BrailleTable;

// The two cells that act as signs in mode 2.
inline constexpr uint8_t kNumberSign = 35;    // #, dots 3-4-5-6
inline constexpr uint8_t kCapitalSign = 123;  // {, dots 4-6
// The mark, inside the translation, for a cell that gives no character.
inline constexpr uint8_t kNoCharacter = 254;

}  // namespace zb
