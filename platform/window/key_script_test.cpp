/*
 * Checks the script parser from outside, through ParseKeyScript and CharacterItem. Two tables
 * drive it: one pairs scripts with the items they must give, the other pairs faulty scripts with
 * the exact error text. The helpers build expected items by hand, and whole items are compared, so
 * a field that the parser sets by mistake also fails the test.
 */
#include "platform/window/key_script.h"

#include <gtest/gtest.h>

#include "platform/window/keys.h"

namespace zb::platform {
namespace {

// Leaves kind, press and position at their defaults, so the parser must leave them alone too for a
// plain key.
ScriptItem Key(int64_t t, uint8_t vk, uint8_t held, std::optional<uint8_t> text) {
  ScriptItem item;
  item.time_ms = t;
  item.vk = vk;
  item.held_keys = held;
  item.text = text;
  return item;
}

// Takes no modifiers, because the parser refuses them on a key that is only pressed or only
// released.
ScriptItem Held(int64_t t, ScriptItem::Press press, uint8_t vk, std::optional<uint8_t> text) {
  ScriptItem item = Key(t, vk, 0, text);
  item.press = press;
  return item;
}

// vk, held_keys and text stay unset: a pointer item carries just its message and position.
ScriptItem Pointer(int64_t t, uint32_t message, int x, int y) {
  ScriptItem item;
  item.time_ms = t;
  item.kind = ScriptItem::Kind::kMouse;
  item.mouse_message = message;
  item.position = Point{x, y};
  return item;
}

ScriptItem Action(int64_t t, ScriptItem::Kind kind) {
  ScriptItem item;
  item.time_ms = t;
  item.kind = kind;
  return item;
}

TEST(KeyScript, ReadsItemsOfEveryKind) {
  struct Case {
    const char* script;
    std::vector<ScriptItem> items;
  };
  // In "0:,,1::" the first comma is the action and the second ends the item; the last colon is an
  // action as well. In "0: " the blank is the Space key, since blanks are skipped only before the
  // time. "Ctrl+Alt+A" also expects Shift, which the capital letter adds.
  const Case cases[] = {
      {"", {}},
      {"0:a", {Key(0, kVkA, 0, 'a')}},
      {"5:A", {Key(5, kVkA, kShiftHeld, 'A')}},
      {"5:Shift+a", {Key(5, kVkA, kShiftHeld, 'A')}},
      {"7:1", {Key(7, '1', 0, '1')}},
      {"0:,,1::", {Key(0, 0, 0, ','), Key(1, 0, 0, ':')}},
      {"0:Ctrl+,", {Key(0, 0, kCtrlHeld, ',')}},
      {"3:\xC3\xA7", {Key(3, 0, 0, 0xE7)}},
      {"0: ", {Key(0, kVkSpace, 0, ' ')}},
      {"0:space", {Key(0, kVkSpace, 0, ' ')}},
      {"10:Enter, 20:backspace", {Key(10, kVkReturn, 0, {}), Key(20, kVkBack, 0, {})}},
      {"0:F1,0:f12", {Key(0, kVkF1, 0, {}), Key(0, kVkF12, 0, {})}},
      {"0:Ctrl+Alt+A", {Key(0, kVkA, kCtrlHeld | kAltHeld | kShiftHeld, 'A')}},
      {"0:ctrl+alt+0", {Key(0, '0', kCtrlHeld | kAltHeld, '0')}},
      {"0:Ctrl+Break,0:Break", {Key(0, kVkCancel, kCtrlHeld, {}), Key(0, kVkPause, 0, {})}},
      {"0:PageUp,0:PageDown,0:Home,0:End",
       {Key(0, kVkPrior, 0, {}), Key(0, kVkNext, 0, {}), Key(0, kVkHome, 0, {}),
        Key(0, kVkEnd, 0, {})}},
      {"0:Hold+f,1:hold+space,2:Release+f,3:release+Space",
       {Held(0, ScriptItem::Press::kDown, 'F', 'f'),
        Held(1, ScriptItem::Press::kDown, kVkSpace, ' '), Held(2, ScriptItem::Press::kUp, 'F', 'f'),
        Held(3, ScriptItem::Press::kUp, kVkSpace, ' ')}},
      // Down alone is the arrow key.
      {"0:Down", {Key(0, kVkDown, 0, {})}},
      {"0:RButtonDown@0,0,5:MouseMove@12,34,9:rbuttonup@65535,7",
       {Pointer(0, kRButtonDownMessage, 0, 0), Pointer(5, kMouseMoveMessage, 12, 34),
        Pointer(9, kRButtonUpMessage, 65535, 7)}},
      // Time order; equal times keep the order written.
      {"30:Close,10:Quit,10:b",
       {Action(10, ScriptItem::Kind::kQuit), Key(10, kVkA + 1, 0, 'b'),
        Action(30, ScriptItem::Kind::kClose)}},
  };
  // The checks are EXPECT, not ASSERT, so one failing script does not hide the ones after it; the
  // script is printed to tell them apart.
  for (const Case& c : cases) {
    const KeyScript script = ParseKeyScript(c.script);
    EXPECT_EQ(script.error, "") << c.script;
    EXPECT_EQ(script.items, c.items) << c.script;
  }
}

// The whole message is compared: the item's number counted from 1, its text up to the next comma,
// and the reason. A change of wording in the parser has to be made here too.
TEST(KeyScript, ReportsTheItemThatCannotBeRead) {
  struct Case {
    const char* script;
    const char* error;
  };
  // "0:Release+F" fails because the capital letter brings Shift with it, while "0:Hold+\xC3\xA7"
  // fails because no key stands for the character. In "0:RButtonUp@70000,1" the X is above 65535,
  // and the quoted text stops at the comma inside the position.
  const Case cases[] = {
      {"a", "item 1 (\"a\"): expected a time in milliseconds"},
      {"5a", "item 1 (\"5a\"): expected ':' after the time"},
      {"0:a,7:", "item 2 (\"7:\"): expected a key"},
      {"0:Foo", "item 1 (\"0:Foo\"): unknown key name \"Foo\""},
      {"0:F13", "item 1 (\"0:F13\"): unknown key name \"F13\""},
      {"0:ab", "item 1 (\"0:ab\"): unknown key name \"ab\""},
      {"0:a,", "item 2 (\"\"): expected a time in milliseconds"},
      {"0:Ctrl+Close", "item 1 (\"0:Ctrl+Close\"): Close and Quit take no prefix"},
      {"0:a b", "item 1 (\"0:a b\"): expected ',' after the action"},
      {"0:\xE4\xB8\xAD", "item 1 (\"0:\xE4\xB8\xAD\"): the character is not in Windows-1252"},
      // Only pointer actions take positions, and they need one.
      {"0:Enter@3,4", "item 1 (\"0:Enter@3\"): this action takes no position"},
      {"0:Enter@3", "item 1 (\"0:Enter@3\"): expected a position X,Y after '@'"},
      {"0:MouseMove", "item 1 (\"0:MouseMove\"): a pointer action needs a position @X,Y"},
      {"0:RButtonUp@70000,1", "item 1 (\"0:RButtonUp@70000\"): position out of range"},
      {"0:Ctrl+RButtonDown@1,1",
       "item 1 (\"0:Ctrl+RButtonDown@1\"): pointer actions take no prefix"},
      {"0:Hold+Ctrl+f",
       "item 1 (\"0:Hold+Ctrl+f\"): Hold+ and Release+ take one key without modifiers"},
      {"0:Release+F",
       "item 1 (\"0:Release+F\"): Hold+ and Release+ take one key without modifiers"},
      {"0:Hold+\xC3\xA7",
       "item 1 (\"0:Hold+\xC3\xA7\"): Hold+ and Release+ take one key without modifiers"},
      {"0:Hold+Quit", "item 1 (\"0:Hold+Quit\"): Close and Quit take no prefix"},
  };
  for (const Case& c : cases) {
    const KeyScript script = ParseKeyScript(c.script);
    EXPECT_EQ(script.error, c.error) << c.script;
    // Holds even where an earlier item was good, as the first one in "0:a,7:" is.
    EXPECT_TRUE(script.items.empty()) << c.script;
  }
}

TEST(KeyScript, CharacterItemsAreTypedKeys) {
  // 'q' comes 16 letters after 'a', so its key is kVkA + 16. 0xE3 has no key and keeps vk 0, with
  // the character as text only.
  EXPECT_EQ(CharacterItem('q'), Key(0, kVkA + 16, 0, 'q'));
  EXPECT_EQ(CharacterItem(0xE3), Key(0, 0, 0, 0xE3));
}

}  // namespace
}  // namespace zb::platform
