/*
 * Collects key downs and characters in one fixed array and hands them out from its front. The
 * handlers append while messages are pumped, and ConsoleReadKey pumps until an entry is there,
 * then removes it. The same shared state records focus and a waiting read, which together decide
 * when the caret exists.
 */
#include "console/keyboard.h"

#include <algorithm>

#include "console/braille.h"
#include "console/console.h"
#include "console/display.h"
#include "console/program_end.h"
#include "console/screen.h"
#include "platform/window/keys.h"
#include "platform/window/window.h"

namespace zb {

// Virtual key, code alone, code with Ctrl. The 255 in Insert's row also serves KeyDownHandler as
// the mark of that row, so no other row may use it.
const std::array<FunctionKey, 22> kFunctionKeyTable = {{
    {0x70, 59, 94},  {0x71, 60, 95},  {0x72, 61, 96},  {0x73, 62, 97},  {0x74, 63, 98},
    {0x75, 64, 99},  {0x76, 65, 100}, {0x77, 66, 101}, {0x78, 67, 102}, {0x79, 68, 103},
    {0x7A, 69, 104}, {0x7B, 70, 105}, {0x2D, 82, 255}, {0x2E, 83, 83},  {0x24, 71, 119},
    {0x23, 79, 117}, {0x21, 73, 132}, {0x22, 81, 118}, {0x26, 72, 113}, {0x28, 80, 114},
    {0x25, 75, 115}, {0x27, 77, 116},
}};

const std::array<uint8_t, 26> kAltLetterCodes = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                 36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                 31, 20, 22, 47, 17, 45, 21, 44};

// Indexed by the digit itself, so 0 comes first: Alt+0 gives 129, Alt+1 gives 120.
const std::array<uint8_t, 10> kAltDigitCodes = {129, 120, 121, 122, 123, 124, 125, 126, 127, 128};

namespace {

// The first count bytes of queue are the entries, oldest at index 0. A caret is up while focused
// and reading are both true.
struct Keyboard {
  std::array<uint8_t, kKeyQueueSize> queue{};
  size_t count = 0;
  bool focused = false;
  bool reading = false;
};

Keyboard& K() {
  static Keyboard keyboard;
  return keyboard;
}

// The caret underlines the cursor's cell on the text's baseline.
void ShowReadingCaret() {
  const platform::WindowId window = ConsoleWindow();
  platform::CreateCaret(window, platform::Size{CellWidth(), 2});
  const platform::Point cell = DisplayCellOrigin(CursorColumn(), CursorRow());
  platform::SetCaretPosition(platform::Point{cell.x, cell.y + FontAscent()});
  platform::ShowCaret(window);
}

}  // namespace

bool QueueKey(uint8_t entry) {
  Keyboard& k = K();
  if (k.count >= kKeyQueueSize) return false;
  k.queue[k.count++] = entry;
  return true;
}

// Both bytes or neither: with 63 entries queued the pair is refused, since a lone 0 would make the
// reader take the next character for a key code.
bool QueueKeyCode(uint8_t code) {
  Keyboard& k = K();
  if (k.count + 2 > kKeyQueueSize) return false;
  k.queue[k.count++] = 0;
  k.queue[k.count++] = code;
  return true;
}

std::vector<uint8_t> QueuedKeys() {
  const Keyboard& k = K();
  return std::vector<uint8_t>(k.queue.begin(), k.queue.begin() + static_cast<ptrdiff_t>(k.count));
}

bool KeyAwaitedWithFocus() {
  return K().reading && K().focused;
}

void KeyDownHandler(uint8_t key) {
  const uint8_t held = platform::HeldKeys();
  const bool alt = held & platform::kAltHeld;
  const bool ctrl = held & platform::kCtrlHeld;
  const bool shift = held & platform::kShiftHeld;
  if (BreakChecking() && key == platform::kVkCancel) ConsoleAbort();
  // The braille keyboard's keys: Ctrl+Alt+F11 and F12, and the same with
  // Ctrl+Shift, which window systems and the text console leave to the
  // program where they take Ctrl+Alt+F-keys to switch virtual terminals.
  if (ctrl && (alt || shift) && key == platform::kVkF12) {
    ConsoleSetBrailleMode(0);
    return;
  }
  if (ctrl && (alt || shift) && key == platform::kVkF11) {
    ConsoleSetBrailleMode(BrailleMode() + 1);
    return;
  }
  // Other keys held with Alt go on to the table, so Alt+Left queues 0 and 75 just as Left does.
  if (alt) {
    if (key >= '0' && key <= '9') {
      QueueKeyCode(kAltDigitCodes[key - '0']);
      return;
    }
    if (key >= 'A' && key <= 'Z') {
      QueueKeyCode(kAltLetterCodes[key - 'A']);
      return;
    }
  }
  // A key the chord takes goes no further; with Ctrl held the keys keep their usual meaning in
  // braille mode.
  if (!ctrl && BrailleMode() != 0 && BrailleChordPress(key)) return;
  if (K().count > kKeyQueueSize - 2) return;
  for (const FunctionKey& f : kFunctionKeyTable) {
    if (f.vk != key) continue;
    // Ctrl wins over Shift: Ctrl+Shift+Insert stays 255.
    uint8_t code = ctrl ? f.with_ctrl : f.plain;
    // Shift+Insert has a code of its own.
    if (f.with_ctrl == 255 && !ctrl && shift) code = 254;
    QueueKeyCode(code);
    return;
  }
  // Character keys reach the queue as character messages.
}

void CharacterHandler(uint8_t character) {
  const bool letter_or_blank = character == ' ' || (character >= 'A' && character <= 'Z') ||
                               (character >= 'a' && character <= 'z');
  // In braille mode those keys type through chords.
  if (BrailleMode() != 0 && letter_or_blank) return;
  const bool ctrl = platform::HeldKeys() & platform::kCtrlHeld;
  // With Ctrl, Backspace becomes 127 and Enter 10, which lets a reader tell them from the plain
  // keys.
  if (character == 8) character = ctrl ? 127 : 8;
  if (character == 13) character = ctrl ? 10 : 13;
  QueueKey(character);
}

void FocusGainedHandler() {
  K().focused = true;
  if (K().reading) ShowReadingCaret();
}

// The caret goes here, and clearing focused keeps ConsoleReadKey from destroying it a second time
// when the read ends.
void FocusLostHandler() {
  if (K().reading) platform::DestroyCaret();
  K().focused = false;
}

// Pumping runs the key handlers, so count is looked at only afterwards.
bool ConsoleKeyWaiting() {
  ConsoleOpen();
  ConsolePumpAllMessages();
  return K().count > 0;
}

uint8_t ConsoleReadKey() {
  Keyboard& k = K();
  if (!ConsoleKeyWaiting()) {
    k.reading = true;
    if (k.focused) ShowReadingCaret();
    // A message that queues no key, such as a repaint, also ends a wait, hence the loop.
    do {
      ConsoleWaitMessage();
    } while (!ConsoleKeyWaiting());
    if (k.focused) platform::DestroyCaret();
    k.reading = false;
  }
  // A function key takes two calls: the first returns 0, the next its code.
  const uint8_t first = k.queue[0];
  std::copy(k.queue.begin() + 1, k.queue.begin() + static_cast<ptrdiff_t>(k.count),
            k.queue.begin());
  --k.count;
  return first;
}

}  // namespace zb
