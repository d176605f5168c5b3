// Keys as a terminal reports them: bytes read in raw mode (characters in
// UTF-8, control characters for Ctrl with a letter, escape sequences for
// the function and cursor keys, Escape before a key for Alt), turned into
// the keys the window system's messages carry. A terminal reports presses
// only; each key is released as soon as it is pressed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zb::platform {

struct TerminalKey {
  // The virtual key (0: a character no key stands for, which arrives as a
  // character message only), the modifiers held with it and the
  // Windows-1252 character the key types.
  uint8_t vk = 0;
  uint8_t held_keys = 0;
  std::optional<uint8_t> text;
  bool operator==(const TerminalKey&) const = default;
};

struct DecodedKeys {
  std::vector<TerminalKey> keys;
  // How many bytes were taken; the rest begin a sequence not complete yet.
  size_t used = 0;
};

// Decodes the bytes in order. With more_may_follow an unfinished sequence
// at the end (an Escape alone, half a UTF-8 character) is left for the next
// call; without it, it is decoded as it stands (a lone Escape is the
// Escape key). Sequences the decoder does not know are skipped whole.
DecodedKeys DecodeTerminalKeys(std::string_view bytes, bool more_may_follow);

}  // namespace zb::platform
