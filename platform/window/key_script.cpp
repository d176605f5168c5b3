/*
 * Turns script text into items in time order, or into an error that names the first item it cannot
 * read. One parser walks the text once: Run loops over the items, Item reads the time and checks
 * the result, and Action tells prefixes, names and single characters apart. Each step moves the
 * shared position past what it took, so the next step starts there. A step that fails stores its
 * reason and returns false up to Run. CharacterItem applies the same character rule to a single
 * typed character.
 */
#include "platform/window/key_script.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "platform/window/keys.h"

namespace zb::platform {
namespace {

struct KeyName {
  const char* name;
  uint8_t vk;
};

// Named compares these with a run of two or more ASCII letters and digits, so a name holding any
// other character could not match. The array size must equal the number of rows: a spare row would
// hold a null name.
constexpr std::array<KeyName, 16> kNames = {{
    {"Enter", kVkReturn},
    {"Backspace", kVkBack},
    {"Tab", kVkTab},
    {"Escape", kVkEscape},
    {"Space", kVkSpace},
    {"Insert", kVkInsert},
    {"Delete", kVkDelete},
    {"Home", kVkHome},
    {"End", kVkEnd},
    {"PageUp", kVkPrior},
    {"PageDown", kVkNext},
    {"Up", kVkUp},
    {"Down", kVkDown},
    {"Left", kVkLeft},
    {"Right", kVkRight},
    {"Break", kVkPause},
}};

struct PointerName {
  const char* name;
  uint32_t message;
};

constexpr std::array<PointerName, 3> kPointerNames = {{
    {"RButtonDown", kRButtonDownMessage},
    {"MouseMove", kMouseMoveMessage},
    {"RButtonUp", kRButtonUpMessage},
}};

// Bytes from 0x80 up fall outside these ranges, so a character beyond ASCII ends a name.
bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The length of the UTF-8 character at the start of text (1 for a byte
// that starts no valid sequence).
size_t CharacterLength(std::string_view text) {
  // The text must not be empty. Action sees to that: it refuses an empty rest, and Prefix matches
  // only with something after it.
  const auto b = static_cast<unsigned char>(text[0]);
  size_t len = 1;
  if (b >= 0xC2 && b <= 0xDF) len = 2;
  if (b >= 0xE0 && b <= 0xEF) len = 3;
  if (b >= 0xF0 && b <= 0xF4) len = 4;
  // A sequence cut short by the end of the text counts as one byte, which also keeps the loop
  // below inside the text.
  if (len > text.size()) return 1;
  for (size_t i = 1; i < len; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
  }
  return len;
}

// A character stands for the key that types it where there is one obvious
// key (letters, digits, the space bar); a capital letter is typed with
// Shift. Other characters arrive as character messages only.
void SetCharacter(ScriptItem& item, uint8_t c) {
  // The modifiers must already be in the item, as Shift decides the case of a letter: Shift+a and
  // A both give the text 'A' with Shift held.
  const bool shift = item.held_keys & kShiftHeld;
  if (c >= 'a' && c <= 'z') {
    item.vk = static_cast<uint8_t>(c - 'a' + kVkA);
    item.text = shift ? static_cast<uint8_t>(c - 'a' + 'A') : c;
  } else if (c >= 'A' && c <= 'Z') {
    item.vk = c;
    item.held_keys |= kShiftHeld;
    item.text = c;
  } else if (c >= '0' && c <= '9') {
    item.vk = c;
    item.text = c;
  } else if (c == ' ') {
    item.vk = kVkSpace;
    item.text = c;
  } else {
    // vk stays 0 here, which is how Item knows that the character cannot be used with Hold+ or
    // Release+.
    item.text = c;
  }
}

// Holds only a view of the text, which must outlive the parser; the script it returns owns its
// strings.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  KeyScript Run() {
    KeyScript script;
    SkipBlanks();
    if (AtEnd()) return script;
    for (int number = 1;; ++number) {
      const size_t start = pos_;
      ScriptItem item;
      if (!Item(item)) {
        // One bad item voids the script, so the items read before it are dropped too.
        script.items.clear();
        script.error = "item " + std::to_string(number) + " (\"" +
                       std::string(text_.substr(start, ItemEnd(start) - start)) + "\"): " + error_;
        return script;
      }
      script.items.push_back(item);
      if (AtEnd()) break;
      // Item succeeds only at the end or in front of a comma. After a trailing comma the next
      // round finds no time, so "0:a," is an error.
      ++pos_;  // the comma
    }
    std::stable_sort(
        script.items.begin(), script.items.end(),
        [](const ScriptItem& a, const ScriptItem& b) { return a.time_ms < b.time_ms; });
    return script;
  }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  void SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) ++pos_;
  }
  // Used for error messages only. It stops at the first comma after from, even one inside a
  // position, so "0:Enter@3,4" is quoted as "0:Enter@3".
  size_t ItemEnd(size_t from) const {
    const size_t comma = text_.find(',', from + 1);
    return comma == std::string_view::npos ? text_.size() : comma;
  }
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  bool Number(int64_t& value) {
    const size_t start = pos_;
    value = 0;
    while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
      // Checked before the multiplication, so the value stays below about ten times this limit and
      // cannot overflow 64 bits.
      if (value > 1'000'000'000'000) return Fail("number too large");
      value = value * 10 + (Peek() - '0');
      ++pos_;
    }
    return pos_ > start;
  }

  bool Item(ScriptItem& item) {
    SkipBlanks();
    if (!Number(item.time_ms)) return Fail("expected a time in milliseconds");
    if (Peek() != ':') return Fail("expected ':' after the time");
    ++pos_;
    if (!Action(item)) return false;
    // An '@' that is itself the action has been taken by Action already; only one that follows the
    // action starts a position.
    if (Peek() == '@' && !Position(item)) return false;
    if (!AtEnd() && Peek() != ',') return Fail("expected ',' after the action");
    if (item.kind == ScriptItem::Kind::kMouse && !item.position) {
      return Fail("a pointer action needs a position @X,Y");
    }
    if (item.kind != ScriptItem::Kind::kMouse && item.position) {
      return Fail("this action takes no position");
    }
    // A held key's modifiers would have to be let go by another item, and
    // a character no key stands for cannot be held.
    if (item.press != ScriptItem::Press::kDownAndUp && (item.held_keys || !item.vk)) {
      return Fail("Hold+ and Release+ take one key without modifiers");
    }
    return true;
  }

  bool Position(ScriptItem& item) {
    ++pos_;  // '@'
    int64_t x = 0;
    int64_t y = 0;
    // The comma between X and Y is taken here, so Run does not see it as the end of the item.
    if (!Number(x) || Peek() != ',') return Fail("expected a position X,Y after '@'");
    ++pos_;
    if (!Number(y)) return Fail("expected a position X,Y after '@'");
    if (x > 0xFFFF || y > 0xFFFF) return Fail("position out of range");
    item.position = Point{static_cast<int>(x), static_cast<int>(y)};
    return true;
  }

  bool Prefix(std::string_view name) {
    const std::string_view rest = text_.substr(pos_);
    // A prefix needs something after it: "Ctrl+" alone is no prefix.
    if (rest.size() <= name.size() || !EqualsIgnoreAsciiCase(rest.substr(0, name.size()), name)) {
      return false;
    }
    pos_ += name.size();
    return true;
  }

  bool Action(ScriptItem& item) {
    if (AtEnd()) return Fail("expected a key");
    if (Prefix("Hold+")) item.press = ScriptItem::Press::kDown;
    // Tried only when Hold+ did not match, so in "Hold+Release+f" the word Release is read as a
    // key name and refused.
    if (item.press == ScriptItem::Press::kDownAndUp && Prefix("Release+")) {
      item.press = ScriptItem::Press::kUp;
    }
    uint8_t held = 0;
    // Goes round until no prefix matches, so the modifiers may come in any order.
    for (bool more = true; more;) {
      more = false;
      if (Prefix("Ctrl+")) held |= kCtrlHeld, more = true;
      if (Prefix("Alt+")) held |= kAltHeld, more = true;
      if (Prefix("Shift+")) held |= kShiftHeld, more = true;
    }
    item.held_keys = held;
    size_t run = 0;
    while (pos_ + run < text_.size() && IsAsciiAlnum(text_[pos_ + run])) ++run;
    // A single letter or digit is a character, two or more are a name; "ab" is therefore an
    // unknown key, not two keys.
    if (run >= 2) return Named(item, text_.substr(pos_, run), held);
    const size_t len = CharacterLength(text_.substr(pos_));
    const std::string c = Utf8ToCp1252(text_.substr(pos_, len));
    // A typed question mark has length 1 and passes; only a longer sequence that converts to "?"
    // is refused.
    if (len > 1 && c == "?") return Fail("the character is not in Windows-1252");
    pos_ += len;
    SetCharacter(item, static_cast<uint8_t>(c[0]));
    return true;
  }

  bool Named(ScriptItem& item, std::string_view name, uint8_t held) {
    pos_ += name.size();
    for (const PointerName& p : kPointerNames) {
      if (!EqualsIgnoreAsciiCase(name, p.name)) continue;
      if (held || item.press != ScriptItem::Press::kDownAndUp) {
        return Fail("pointer actions take no prefix");
      }
      item.kind = ScriptItem::Kind::kMouse;
      item.mouse_message = p.message;
      return true;
    }
    if (EqualsIgnoreAsciiCase(name, "Close") || EqualsIgnoreAsciiCase(name, "Quit")) {
      if (held || item.press != ScriptItem::Press::kDownAndUp) {
        return Fail("Close and Quit take no prefix");
      }
      item.kind =
          EqualsIgnoreAsciiCase(name, "Close") ? ScriptItem::Kind::kClose : ScriptItem::Kind::kQuit;
      return true;
    }
    if (name.size() <= 3 && (name[0] == 'F' || name[0] == 'f')) {
      // "F12" gives 1 * 10 + 2 = 12. The test for '0' below refuses "F01", which would otherwise
      // count as 1.
      const int n = name.size() == 2 ? name[1] - '0' : (name[1] - '0') * 10 + (name[2] - '0');
      if (n >= 1 && n <= 12 && name[1] != '0') {
        item.vk = static_cast<uint8_t>(kVkF1 + n - 1);
        return true;
      }
    }
    for (const KeyName& k : kNames) {
      if (EqualsIgnoreAsciiCase(name, k.name)) {
        // Ctrl+Break reaches programs as the cancel key.
        item.vk = (k.vk == kVkPause && (held & kCtrlHeld)) ? kVkCancel : k.vk;
        if (k.vk == kVkSpace) item.text = ' ';
        return true;
      }
    }
    return Fail("unknown key name \"" + std::string(name) + "\"");
  }

  std::string_view text_;
  // Between items it stands on the separating comma or at the end.
  size_t pos_ = 0;
  std::string error_;
};

}  // namespace

KeyScript ParseKeyScript(std::string_view utf8) {
  return Parser(utf8).Run();
}

ScriptItem CharacterItem(uint8_t cp1252) {
  ScriptItem item;
  SetCharacter(item, cp1252);
  return item;
}

}  // namespace zb::platform
