// Reading single registry values by one path, "key path\value name", as the
// engine finds the synthesizer's voice databases. A path that ends in a
// backslash names the key's default value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/registry.h"

namespace zb::tts {

// The value's data when the key opens, the value exists and has the expected
// type (platform::kRegSz and the others); nothing otherwise.
std::optional<std::vector<uint8_t>> ReadRegistryValue(platform::RegistryRoot root,
                                                      std::string_view path,
                                                      uint32_t expected_type);

// A REG_SZ value into text, without its terminating zero (its last byte);
// false, with text unchanged, when it cannot be read, so a fallback may be
// put in text beforehand.
bool ReadRegistryString(platform::RegistryRoot root, std::string_view path, std::string& text);

// The position (from 1) of the last c in text; 0 when there is none.
size_t LastCharPosition(char c, std::string_view text);

}  // namespace zb::tts
