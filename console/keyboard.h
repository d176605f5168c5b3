// The keyboard queue and the key handlers: key downs and characters become
// queue entries in the manner of a PC text terminal (one byte for a
// character, 0 and a key code for function, cursor and Alt keys), read by
// programs one at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zb {

inline constexpr size_t kKeyQueueSize = 64;

struct FunctionKey {
  uint8_t vk;
  uint8_t plain;
  uint8_t with_ctrl;
};
extern const std::array<FunctionKey, 22> kFunctionKeyTable;
extern const std::array<uint8_t, 26> kAltLetterCodes;
extern const std::array<uint8_t, 10> kAltDigitCodes;

// The window procedure's key handlers (the low byte of the key or
// character code; the held keys those of the message being served).
void KeyDownHandler(uint8_t key);
void CharacterHandler(uint8_t character);
void FocusGainedHandler();
void FocusLostHandler();

// Queues one entry when the queue has room; answers whether it did.
bool QueueKey(uint8_t entry);
// Queues 0 and the code when both fit; answers whether they did.
bool QueueKeyCode(uint8_t code);

// The entries waiting, oldest first.
std::vector<uint8_t> QueuedKeys();
// Whether ConsoleReadKey is waiting for a key while the window has the
// focus (the caret is shown then).
bool KeyAwaitedWithFocus();

}  // namespace zb
