// The scripted input of the headless backend (ZELBAR_KEYS): comma-separated
// items "T:ACTION", T in milliseconds of the program clock. An action is one
// character ("a", "\xC3\xA7" in UTF-8, ",") or a key name (Enter, Backspace,
// Tab, Escape, Space, Break, F1..F12, Insert, Delete, Home, End, PageUp,
// PageDown, Up, Down, Left, Right), either with any of the prefixes "Ctrl+",
// "Alt+" and "Shift+"; or "Close" (the window's close box) or "Quit" (a quit
// message). A key with the prefix "Hold+" is only pressed and one with
// "Release+" only released (no other prefix then), so that keys can be held
// together, as braille chords are. The pointer actions "RButtonDown", "MouseMove" and
// "RButtonUp" need a position "@X,Y" in the window's client area. Names and
// prefixes ignore case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/window.h"

namespace zb::platform {

struct ScriptItem {
  enum class Kind { kKey, kClose, kQuit, kMouse };
  // A key is pressed and released, or only one of the two.
  enum class Press { kDownAndUp, kDown, kUp };
  int64_t time_ms = 0;
  Kind kind = Kind::kKey;
  Press press = Press::kDownAndUp;
  // kMouse: the mouse message (right button down or up, mouse move).
  uint32_t mouse_message = 0;
  // kKey: the virtual key (0 for a character no key stands for, which then
  // arrives as a character message only), the modifiers held with it and
  // the character the keyboard layout gives the key.
  uint8_t vk = 0;
  uint8_t held_keys = 0;
  std::optional<uint8_t> text;
  std::optional<Point> position;  // kMouse only

  bool operator==(const ScriptItem&) const = default;
};

struct KeyScript {
  std::vector<ScriptItem> items;  // in time order, equal times as written
  std::string error;              // empty when the whole text was read
};

KeyScript ParseKeyScript(std::string_view utf8);

// The key item of one typed Windows-1252 character, as the script makes it.
ScriptItem CharacterItem(uint8_t cp1252);

}  // namespace zb::platform
