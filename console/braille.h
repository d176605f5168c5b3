// The braille chord keyboard: the keys F, D, S, J, K and L are the dots 1
// to 6 of a six-key braille writer and the space bar its space key. The
// keys of one cell are pressed together; when the last of them is released
// the cell becomes one character in the keyboard queue. Mode 1 gives each
// cell the character of BrailleTable; mode 2 also reads the capital and
// number signs. Each change of mode is announced by tones.
#pragma once

#include <cstdint>

namespace zb {

// Sets and announces the braille mode (the settings' MODO value as the
// window opens; Ctrl+Alt+F11 or Ctrl+Shift+F11, Ctrl+Alt+F12 or
// Ctrl+Shift+F12): 0 off with a low tone when
// it was on; 1 or 2 (a value above 2 means 1) with a middle tone followed by
// a high one for 1, a low one for 2.
void ConsoleSetBrailleMode(int mode);
int BrailleMode();

// A key down offered to the chord (Ctrl not held, mode not 0); answers
// whether the chord took it.
bool BrailleChordPress(uint8_t key);
// A key up while the mode is not 0; answers whether the chord took it.
bool BrailleChordRelease(uint8_t key);

// The chord's state: the dots (bits 1 to 32) and space (bit 64) pressed
// since the last cell, the chord keys still held, and mode 2's signs.
uint8_t ChordBits();
uint8_t HeldBits();
bool CapitalNext();
bool AllCapitals();
bool NumberMode();

}  // namespace zb
