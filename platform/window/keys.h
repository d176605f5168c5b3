// Keys as the window procedure sees them: virtual-key codes in the desktop
// convention, and the character a key down types, which both backends work
// out the same way.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/system/messages.h"

namespace zb::platform {

inline constexpr uint8_t kVkCancel = 0x03;  // Ctrl+Break
inline constexpr uint8_t kVkBack = 0x08;
inline constexpr uint8_t kVkTab = 0x09;
inline constexpr uint8_t kVkReturn = 0x0D;
inline constexpr uint8_t kVkShift = 0x10;
inline constexpr uint8_t kVkControl = 0x11;
inline constexpr uint8_t kVkMenu = 0x12;  // Alt
inline constexpr uint8_t kVkPause = 0x13;
inline constexpr uint8_t kVkCapital = 0x14;
inline constexpr uint8_t kVkEscape = 0x1B;
inline constexpr uint8_t kVkSpace = 0x20;
inline constexpr uint8_t kVkPrior = 0x21;  // Page Up
inline constexpr uint8_t kVkNext = 0x22;   // Page Down
inline constexpr uint8_t kVkEnd = 0x23;
inline constexpr uint8_t kVkHome = 0x24;
inline constexpr uint8_t kVkLeft = 0x25;
inline constexpr uint8_t kVkUp = 0x26;
inline constexpr uint8_t kVkRight = 0x27;
inline constexpr uint8_t kVkDown = 0x28;
inline constexpr uint8_t kVkSnapshot = 0x2C;
inline constexpr uint8_t kVkInsert = 0x2D;
inline constexpr uint8_t kVkDelete = 0x2E;
inline constexpr uint8_t kVk0 = 0x30;  // '0'..'9' are 0x30..0x39
inline constexpr uint8_t kVkA = 0x41;  // 'A'..'Z' are 0x41..0x5A
inline constexpr uint8_t kVkLeftWindows = 0x5B;
inline constexpr uint8_t kVkRightWindows = 0x5C;
inline constexpr uint8_t kVkApps = 0x5D;
inline constexpr uint8_t kVkNumpad0 = 0x60;  // ..0x69
inline constexpr uint8_t kVkMultiply = 0x6A;
inline constexpr uint8_t kVkAdd = 0x6B;
inline constexpr uint8_t kVkSubtract = 0x6D;
inline constexpr uint8_t kVkDecimal = 0x6E;
inline constexpr uint8_t kVkDivide = 0x6F;
inline constexpr uint8_t kVkF1 = 0x70;  // ..F24 0x87
inline constexpr uint8_t kVkF4 = 0x73;
inline constexpr uint8_t kVkF10 = 0x79;
inline constexpr uint8_t kVkF11 = 0x7A;
inline constexpr uint8_t kVkF12 = 0x7B;
inline constexpr uint8_t kVkNumLock = 0x90;
inline constexpr uint8_t kVkScroll = 0x91;
inline constexpr uint8_t kVkOem1 = 0xBA;  // ;:
inline constexpr uint8_t kVkOemPlus = 0xBB;
inline constexpr uint8_t kVkOemComma = 0xBC;
inline constexpr uint8_t kVkOemMinus = 0xBD;
inline constexpr uint8_t kVkOemPeriod = 0xBE;
inline constexpr uint8_t kVkOem2 = 0xBF;  // /?
inline constexpr uint8_t kVkOem3 = 0xC0;  // `~
inline constexpr uint8_t kVkAbntC1 = 0xC1;
inline constexpr uint8_t kVkAbntC2 = 0xC2;
inline constexpr uint8_t kVkOem4 = 0xDB;    // [{
inline constexpr uint8_t kVkOem5 = 0xDC;    // \|
inline constexpr uint8_t kVkOem6 = 0xDD;    // ]}
inline constexpr uint8_t kVkOem7 = 0xDE;    // '"
inline constexpr uint8_t kVkOem102 = 0xE2;  // <>

// Whether a key down with these held keys is a system key (Alt without
// Ctrl, or F10), which the window receives as a system key message.
bool IsSystemKey(uint8_t vk, uint8_t held_keys);

// The character a key down types: text is the character the keyboard
// layout gives the key (none for keys without text). Enter, Backspace, Tab
// and Escape type their control characters, Ctrl+Enter 10, Ctrl+Backspace
// 127, Ctrl with a letter 1..26 and Ctrl+Space a blank; otherwise Ctrl
// drops the text, and a
// system key types nothing.
std::optional<uint8_t> TypedCharacter(uint8_t vk, uint8_t held_keys, std::optional<uint8_t> text);

// The key down or key up message of a key, as a system key message where
// IsSystemKey says so; a key down carries the character it types. held_keys
// are those held at the time of the message (a modifier's own key down
// includes it, its key up no longer does).
Message KeyMessage(WindowId window, uint8_t vk, bool down, uint8_t held_keys,
                   std::optional<uint8_t> text = std::nullopt, bool repeat = false);

// Posts a whole key stroke as a keyboard makes it: the modifiers' key
// downs, the key's down (with the character it types) and up, the
// modifiers' ups. A stroke without a key (vk 0) posts only the character
// message of text, as for a character no key stands for.
void PostKeyStroke(WindowId window, uint8_t vk, uint8_t held_keys, std::optional<uint8_t> text);

// A character message that comes by itself, with no key down to translate:
// text from an input method, or a character no key stands for.
Message CharacterMessage(WindowId window, uint8_t character, uint8_t held_keys);

}  // namespace zb::platform
