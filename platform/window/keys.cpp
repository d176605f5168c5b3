/*
 * Builds the messages for key presses and posts whole strokes. IsSystemKey picks the kind of
 * message, TypedCharacter works out what a key down types, KeyMessage packs both into one message,
 * and PostKeyStroke posts a series of them in the order a keyboard would. The held modifiers are
 * passed along as bits, so no state is kept between calls.
 */
#include "platform/window/keys.h"

#include <iterator>

#include "platform/system/messages.h"
#include "platform/window/window.h"

namespace zb::platform {

bool IsSystemKey(uint8_t vk, uint8_t held_keys) {
  // Tested first, so Ctrl+Alt with a key and Ctrl+F10 are not system keys.
  if (held_keys & kCtrlHeld) return false;
  return (held_keys & kAltHeld) || vk == kVkF10;
}

std::optional<uint8_t> TypedCharacter(uint8_t vk, uint8_t held_keys, std::optional<uint8_t> text) {
  // Comes before the switch, so Alt+Enter types nothing, not even 13.
  if (IsSystemKey(vk, held_keys)) return std::nullopt;
  const bool ctrl = held_keys & kCtrlHeld;
  switch (vk) {
    case kVkReturn:
      return ctrl ? 10 : 13;
    case kVkBack:
      return ctrl ? 127 : 8;
    case kVkTab:
      return ctrl ? std::nullopt : std::optional<uint8_t>(9);
    case kVkEscape:
      return 27;
    default:
      break;
  }
  if (ctrl) {
    // With Alt as well (Ctrl+Alt) no control character results.
    if (held_keys & kAltHeld) return std::nullopt;
    // Ctrl+C gives 0x43 - 0x41 + 1 = 3.
    if (vk >= kVkA && vk <= kVkA + 25) return static_cast<uint8_t>(vk - kVkA + 1);
    if (vk == kVkSpace) return ' ';
    return std::nullopt;
  }
  return text;
}

Message KeyMessage(WindowId window, uint8_t vk, bool down, uint8_t held_keys,
                   std::optional<uint8_t> text, bool repeat) {
  // Releasing Alt itself still ends a system key sequence.
  const bool system =
      IsSystemKey(vk, held_keys) || (!down && vk == kVkMenu && !(held_keys & kCtrlHeld));
  Message m;
  m.window = window;
  m.id = down ? (system ? kSysKeyDownMessage : kKeyDownMessage)
              : (system ? kSysKeyUpMessage : kKeyUpMessage);
  m.wparam = vk;
  // Repeat count 1; bit 29 Alt held, bit 30 the key was down before, bit 31
  // the key is being released.
  int64_t flags = 1;
  if (held_keys & kAltHeld) flags |= int64_t{1} << 29;
  // A key being released was down before, so a key up has bit 30 whatever repeat says.
  if (!down || repeat) flags |= int64_t{1} << 30;
  if (!down) flags |= int64_t{1} << 31;
  m.lparam = WithHeldKeys(flags, held_keys);
  if (down) {
    if (const auto typed = TypedCharacter(vk, held_keys, text)) {
      m.lparam = WithTypedCharacter(m.lparam, *typed);
    }
  }
  return m;
}

void PostKeyStroke(WindowId window, uint8_t vk, uint8_t held_keys, std::optional<uint8_t> text) {
  struct Modifier {
    uint8_t bit;
    uint8_t vk;
  };
  constexpr Modifier kModifiers[] = {
      {kCtrlHeld, kVkControl}, {kAltHeld, kVkMenu}, {kShiftHeld, kVkShift}};
  uint8_t held = 0;
  for (const Modifier& m : kModifiers) {
    if (held_keys & m.bit) {
      // Set before posting, so a modifier's own key down already counts it as held; the release
      // loop clears the bit first for the opposite reason.
      held |= m.bit;
      Post(KeyMessage(window, m.vk, true, held));
    }
  }
  if (vk) {
    Post(KeyMessage(window, vk, true, held, text));
    Post(KeyMessage(window, vk, false, held));
  } else if (const auto typed = TypedCharacter(0, held, text)) {
    Post(CharacterMessage(window, *typed, held));
  }
  // Reverse order, so the modifier pressed last is let go first.
  for (auto m = std::rbegin(kModifiers); m != std::rend(kModifiers); ++m) {
    if (held_keys & m->bit) {
      held &= static_cast<uint8_t>(~m->bit);
      Post(KeyMessage(window, m->vk, false, held));
    }
  }
}

Message CharacterMessage(WindowId window, uint8_t character, uint8_t held_keys) {
  Message m;
  m.window = window;
  m.id = kCharMessage;
  m.wparam = character;
  m.lparam = WithHeldKeys(1, held_keys);  // repeat count 1
  return m;
}

}  // namespace zb::platform
