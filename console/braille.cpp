#include "console/braille.h"

namespace zb {

// Until the chord keyboard exists no mode can be turned on: a mode without
// chords would swallow every letter typed.
void ConsoleSetBrailleMode(int) {}

int BrailleMode() {
  return 0;
}

bool BrailleChordPress(uint8_t) {
  return false;
}

bool BrailleChordRelease(uint8_t) {
  return false;
}

}  // namespace zb
