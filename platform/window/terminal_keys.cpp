#include "platform/window/terminal_keys.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/text.h"
#include "platform/system/messages.h"
#include "platform/window/key_script.h"
#include "platform/window/keys.h"

namespace zb::platform {
namespace {

constexpr char kEscape = '\x1B';

// The modifiers of a sequence's modifier number (1 + the sum of 1 Shift,
// 2 Alt, 4 Ctrl, 8 Meta, which counts as Alt).
uint8_t ModifiersOf(int number) {
  if (number < 2) return 0;
  const int bits = number - 1;
  uint8_t held = 0;
  if (bits & 1) held |= kShiftHeld;
  if (bits & (2 | 8)) held |= kAltHeld;
  if (bits & 4) held |= kCtrlHeld;
  return held;
}

// The key that types a character, as a keyboard would send it.
TerminalKey CharacterKey(uint8_t cp1252, uint8_t held) {
  const ScriptItem item = CharacterItem(cp1252);
  return TerminalKey{item.vk, static_cast<uint8_t>(item.held_keys | held), item.text};
}

TerminalKey Key(uint8_t vk, uint8_t held = 0) {
  return TerminalKey{vk, held, std::nullopt};
}

// Control characters: what the keys of a PC keyboard send with Ctrl, and
// the few keys that send one of their own.
std::optional<TerminalKey> ControlKey(uint8_t c) {
  switch (c) {
    case 0:
      return Key(kVkSpace, kCtrlHeld);
    case 3:
      // Ctrl+C is the console's break, as Ctrl+Break is in a window.
      return Key(kVkCancel, kCtrlHeld);
    case 8:
      return Key(kVkBack, kCtrlHeld);
    case 9:
      return Key(kVkTab);
    case 13:
      return Key(kVkReturn);
    case 27:
      return Key(kVkEscape);
    case 28:
      return Key(kVkOem5, kCtrlHeld);
    case 29:
      return Key(kVkOem6, kCtrlHeld);
    case 30:
      return Key('6', kCtrlHeld | kShiftHeld);
    case 31:
      return Key(kVkOemMinus, kCtrlHeld | kShiftHeld);
    case 127:
      return Key(kVkBack);
    default:
      break;
  }
  if (c >= 1 && c <= 26) return Key(static_cast<uint8_t>(kVkA + c - 1), kCtrlHeld);
  return std::nullopt;
}

// The number of a "CSI n ~" key.
uint8_t TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return kVkHome;
    case 2:
      return kVkInsert;
    case 3:
      return kVkDelete;
    case 4:
    case 8:
      return kVkEnd;
    case 5:
      return kVkPrior;
    case 6:
      return kVkNext;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<uint8_t>(kVkF1 + n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<uint8_t>(kVkF1 + 5 + n - 17);
    case 23:
    case 24:
      return static_cast<uint8_t>(kVkF11 + n - 23);
    default:
      return 0;
  }
}

// The key of a sequence's final letter (CSI or SS3): cursor keys, Home and
// End, F1 to F4.
uint8_t LetterKey(char final) {
  switch (final) {
    case 'A':
      return kVkUp;
    case 'B':
      return kVkDown;
    case 'C':
      return kVkRight;
    case 'D':
      return kVkLeft;
    case 'H':
      return kVkHome;
    case 'F':
      return kVkEnd;
    case 'M':
      return kVkReturn;  // the keypad's Enter in application mode
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return static_cast<uint8_t>(kVkF1 + final - 'P');
    default:
      return 0;
  }
}

enum class Step { kKey, kSkip, kIncomplete };

struct Parsed {
  Step step = Step::kSkip;
  size_t length = 0;
  std::optional<TerminalKey> key;
};

// A control sequence after "ESC [": parameters, then a final byte.
Parsed ControlSequence(std::string_view bytes, size_t start, uint8_t extra_held) {
  size_t i = start;
  // The Linux console's F1 to F5: "ESC [ [ A" to "ESC [ [ E".
  if (i < bytes.size() && bytes[i] == '[') {
    if (i + 1 >= bytes.size()) return Parsed{Step::kIncomplete, 0, {}};
    const char f = bytes[i + 1];
    Parsed p{Step::kSkip, i + 2, {}};
    if (f >= 'A' && f <= 'E') {
      p.step = Step::kKey;
      p.key = Key(static_cast<uint8_t>(kVkF1 + f - 'A'), extra_held);
    }
    return p;
  }
  std::array<int, 4> params{};
  size_t count = 0;
  for (; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c >= '0' && c <= '9') {
      if (count == 0) count = 1;
      if (count <= params.size()) {
        int& p = params[count - 1];
        p = std::min(p * 10 + (c - '0'), 100000);
      }
    } else if (c == ';') {
      if (count == 0) count = 1;
      ++count;
    } else if (c >= 0x20 && c <= 0x3F) {
      // Other parameter and intermediate bytes ('?', '<', '>'...).
    } else {
      break;
    }
  }
  if (i >= bytes.size()) return Parsed{Step::kIncomplete, 0, {}};
  const char final = bytes[i];
  Parsed p{Step::kSkip, i + 1, {}};
  // Sequences end with a byte from 0x40 to 0x7E; anything else breaks one off.
  if (final < 0x40 || final > 0x7E) {
    p.length = i;
    return p;
  }
  const auto param = [&](size_t n) { return n < count && n < params.size() ? params[n] : 0; };
  uint8_t held = static_cast<uint8_t>(ModifiersOf(param(1)) | extra_held);
  uint8_t vk = 0;
  switch (final) {
    case '~':
    case '$':  // rxvt: with Shift
    case '^':  // rxvt: with Ctrl
    case '@':  // rxvt: with Ctrl and Shift
      if (final == '$' || final == '@') held |= kShiftHeld;
      if (final == '^' || final == '@') held |= kCtrlHeld;
      // xterm's other keys with modifiers: "CSI 27 ; mods ; code ~".
      if (final == '~' && param(0) == 27 && count >= 3) {
        const int code = param(2);
        if (code > 0 && code < 0x80) {
          const std::optional<TerminalKey> control = ControlKey(static_cast<uint8_t>(code));
          p.key = control ? *control : CharacterKey(static_cast<uint8_t>(code), 0);
          p.key->held_keys |= held;
          p.step = Step::kKey;
        }
        return p;
      }
      vk = TildeKey(param(0));
      break;
    case 'u': {
      // "CSI code ; mods u" of terminals that report every key.
      const int code = param(0);
      if (code > 0 && code < 0x80) {
        const std::optional<TerminalKey> control = ControlKey(static_cast<uint8_t>(code));
        p.key = control ? *control : CharacterKey(static_cast<uint8_t>(code), 0);
        p.key->held_keys |= held;
        p.step = Step::kKey;
      }
      return p;
    }
    case 'Z':
      vk = kVkTab;
      held |= kShiftHeld;
      break;
    default:
      vk = LetterKey(final);
      break;
  }
  if (vk) {
    p.step = Step::kKey;
    p.key = Key(vk, held);
  }
  return p;
}

// "ESC O x": the cursor keys and F1 to F4 in application mode, a modifier
// number before the letter in some terminals.
Parsed SingleShift(std::string_view bytes, size_t start, uint8_t extra_held) {
  size_t i = start;
  int modifiers = 0;
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
    modifiers = std::min(modifiers * 10 + (bytes[i] - '0'), 1000);
    ++i;
  }
  if (i >= bytes.size()) return Parsed{Step::kIncomplete, 0, {}};
  Parsed p{Step::kSkip, i + 1, {}};
  if (const uint8_t vk = LetterKey(bytes[i])) {
    p.step = Step::kKey;
    p.key = Key(vk, static_cast<uint8_t>(ModifiersOf(modifiers) | extra_held));
  }
  return p;
}

// The length of the UTF-8 character starting with the byte (0 when it
// starts none).
size_t Utf8Length(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

// A character that is not a control character: UTF-8, or a byte of a
// terminal that sends Latin-1, taken as it is.
Parsed Character(std::string_view bytes, size_t start, bool more_may_follow, uint8_t held) {
  const auto b = static_cast<unsigned char>(bytes[start]);
  if (b < 0x80) return Parsed{Step::kKey, start + 1, CharacterKey(b, held)};
  const size_t length = Utf8Length(b);
  if (length == 0) return Parsed{Step::kKey, start + 1, CharacterKey(b, held)};
  size_t have = 1;
  while (have < length && start + have < bytes.size() &&
         (static_cast<unsigned char>(bytes[start + have]) & 0xC0) == 0x80) {
    ++have;
  }
  if (have < length) {
    if (start + have >= bytes.size() && more_may_follow) return Parsed{Step::kIncomplete, 0, {}};
    // Cut short: the lead byte stands for itself.
    return Parsed{Step::kKey, start + 1, CharacterKey(b, held)};
  }
  const std::string cp1252 = Utf8ToCp1252(bytes.substr(start, length));
  // A character the code page lacks (made a question mark) cannot be typed
  // into the console.
  if (cp1252 == "?") return Parsed{Step::kSkip, start + length, {}};
  return Parsed{Step::kKey, start + length, CharacterKey(static_cast<uint8_t>(cp1252[0]), held)};
}

// One key (or a skipped sequence) at start, with Alt when held says so.
Parsed One(std::string_view bytes, size_t start, bool more_may_follow, uint8_t held) {
  const auto b = static_cast<unsigned char>(bytes[start]);
  if (b == kEscape) {
    if (start + 1 >= bytes.size()) {
      if (more_may_follow) return Parsed{Step::kIncomplete, 0, {}};
      return Parsed{Step::kKey, start + 1, Key(kVkEscape, held)};
    }
    const char next = bytes[start + 1];
    if (held == 0) {
      if (next == '[') return ControlSequence(bytes, start + 2, 0);
      if (next == 'O') return SingleShift(bytes, start + 2, 0);
      // Escape before a key or a sequence: that with Alt.
      return One(bytes, start + 1, more_may_follow, kAltHeld);
    }
    // Alt (the Escape before) with a sequence or with Escape itself.
    if (next == '[') return ControlSequence(bytes, start + 2, held);
    if (next == 'O') return SingleShift(bytes, start + 2, held);
    return Parsed{Step::kKey, start + 1, Key(kVkEscape, held)};
  }
  if (b < 0x20 || b == 0x7F) {
    std::optional<TerminalKey> key = ControlKey(b);
    if (key) key->held_keys |= held;
    return Parsed{key ? Step::kKey : Step::kSkip, start + 1, key};
  }
  return Character(bytes, start, more_may_follow, held);
}

}  // namespace

DecodedKeys DecodeTerminalKeys(std::string_view bytes, bool more_may_follow) {
  DecodedKeys decoded;
  size_t at = 0;
  while (at < bytes.size()) {
    const Parsed p = One(bytes, at, more_may_follow, 0);
    if (p.step == Step::kIncomplete) {
      if (more_may_follow) break;
      // Never finished: an Escape key, and the rest as typed.
      if (bytes[at] == kEscape) decoded.keys.push_back(Key(kVkEscape));
      ++at;
      continue;
    }
    if (p.step == Step::kKey && p.key) decoded.keys.push_back(*p.key);
    at = std::max(p.length, at + 1);
  }
  decoded.used = at;
  return decoded;
}

}  // namespace zb::platform
