// The braille chord keyboard's entry points, as the window procedure and
// the key handlers call them. The chord keyboard itself is not built yet:
// the mode stays 0 (off), so keys type as usual and no chord is taken.
#pragma once

#include <cstdint>

namespace zb {

// Sets and announces the braille mode (the settings' MODO value as the
// window opens; Ctrl+Alt+F11 and Ctrl+Alt+F12).
void ConsoleSetBrailleMode(int mode);
int BrailleMode();
// A key down offered to the chord (Ctrl not held, mode not 0); answers
// whether the chord took it.
bool BrailleChordPress(uint8_t key);
// A key up while the mode is not 0; answers whether the chord took it.
bool BrailleChordRelease(uint8_t key);

}  // namespace zb
