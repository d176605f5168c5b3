#include "console/braille.h"

#include "console/braille_table.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/tones.h"
#include "platform/window/keys.h"

namespace zb {
namespace {

constexpr uint8_t kSpaceBit = 64;
constexpr uint8_t kDotBits = 63;
constexpr uint16_t kToneMs = 200;

struct Braille {
  int mode = 0;
  uint8_t chord = 0;
  uint8_t held = 0;
  bool capital_next = false;
  bool all_capitals = false;
  bool number_mode = false;
};

Braille& B() {
  static Braille braille;
  return braille;
}

// The chord keys by virtual-key code, so that Shift does not matter.
uint8_t ChordBit(uint8_t key) {
  switch (key) {
    case 'F':
      return 1;
    case 'D':
      return 2;
    case 'S':
      return 4;
    case 'J':
      return 8;
    case 'K':
      return 16;
    case 'L':
      return 32;
    case platform::kVkSpace:
      return kSpaceBit;
    default:
      return 0;
  }
}

void ClearSigns() {
  Braille& b = B();
  b.capital_next = false;
  b.all_capitals = false;
  b.number_mode = false;
}

void Tone(uint16_t frequency) {
  ConsoleStartTone(frequency);
  ConsoleDelay(kToneMs);
  ConsoleStopTone();
}

bool IsLowerLetter(uint8_t c) {
  return c >= 'a' && c <= 'z';
}

// Mode 2: the number sign makes a to j digits until a tilde (dot 5); a
// capital sign makes the next letter a capital, two in a row every letter
// until the signs are cleared.
uint8_t ApplySigns(uint8_t c) {
  Braille& b = B();
  if (b.number_mode) {
    if (c == '\'') {
      c = '.';
    } else if (c >= 'a' && c <= 'i') {
      c = static_cast<uint8_t>('1' + (c - 'a'));
    } else if (c == 'j') {
      c = '0';
    } else if (c == '~') {
      b.number_mode = false;
    }
  }
  if ((b.capital_next || b.all_capitals) && IsLowerLetter(c)) {
    c = static_cast<uint8_t>(c - 'a' + 'A');
  }
  if (c == kNumberSign) {
    b.number_mode = true;
    return kNoCharacter;
  }
  if (c == kCapitalSign) {
    if (b.capital_next) b.all_capitals = true;
    b.capital_next = true;
    return kNoCharacter;
  }
  b.capital_next = false;
  return c;
}

uint8_t TranslateChord(uint8_t chord) {
  const uint8_t dots = chord & kDotBits;
  if (chord & kSpaceBit) {
    ClearSigns();
    // Space with dots makes a control character: with a's dots 1, with
    // h's 8 (backspace), with those of í 13 (Enter).
    return dots == 0 ? ' ' : static_cast<uint8_t>(BrailleTable[dots] & 31);
  }
  const uint8_t c = BrailleTable[dots];
  return B().mode == 2 ? ApplySigns(c) : c;
}

}  // namespace

void ConsoleSetBrailleMode(int mode) {
  Braille& b = B();
  if (mode > 2) mode = 1;
  if (mode < 0) mode = 0;
  if (mode == 0) {
    b.chord = 0;
    b.held = 0;
    ClearSigns();
    if (b.mode != 0) Tone(100);
  } else {
    Tone(800);
    Tone(mode == 1 ? 1600 : 400);
  }
  b.mode = mode;
}

int BrailleMode() {
  return B().mode;
}

bool BrailleChordPress(uint8_t key) {
  Braille& b = B();
  const uint8_t bit = ChordBit(key);
  if (b.mode == 0 || bit == 0) return false;
  b.chord |= bit;
  b.held |= bit;
  return true;
}

bool BrailleChordRelease(uint8_t key) {
  Braille& b = B();
  if (b.mode == 0) return false;
  const bool ctrl = platform::HeldKeys() & platform::kCtrlHeld;
  const bool letter = key >= 'A' && key <= 'Z';
  if (ctrl || (key != platform::kVkSpace && !letter)) {
    // Any other key ends the signs; the chord itself stays as it is.
    ClearSigns();
    return false;
  }
  b.held &= static_cast<uint8_t>(~ChordBit(key));
  // The cell comes when the chord's last key is up.
  if (b.held != 0) return true;
  const uint8_t c = TranslateChord(b.chord);
  if (c != kNoCharacter) QueueKey(c);
  b.chord = 0;
  return true;
}

uint8_t ChordBits() {
  return B().chord;
}

uint8_t HeldBits() {
  return B().held;
}

bool CapitalNext() {
  return B().capital_next;
}

bool AllCapitals() {
  return B().all_capitals;
}

bool NumberMode() {
  return B().number_mode;
}

}  // namespace zb
