/*
 * Splits a path at its last backslash, opens the key under the given root and hands back the
 * value's raw bytes. The string reader builds on the byte reader and assigns text only once the
 * bytes are in hand.
 */
#include "tts/registry_reader.h"

namespace zb::tts {

size_t LastCharPosition(char c, std::string_view text) {
  const size_t at = text.rfind(c);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::optional<std::vector<uint8_t>> ReadRegistryValue(platform::RegistryRoot root,
                                                      std::string_view path,
                                                      uint32_t expected_type) {
  const size_t slash = LastCharPosition('\\', path);
  if (slash == 0) return std::nullopt;
  // For "a\b\c" slash is 4: the key is the first 3 characters, "a\b", and the name starts at index
  // 4.
  const std::string_view key_path = path.substr(0, slash - 1);
  const std::string_view value_name = path.substr(slash);  // empty: the default value

  const auto key = platform::RegistryKey::Open(root, key_path);
  if (!key) return std::nullopt;
  // Asked first for its type and size, then read into a block of that size.
  const auto info = key->Query(value_name);
  if (!info) return std::nullopt;
  std::vector<uint8_t> block(info->size);
  const auto read = key->Read(value_name, block);
  if (!read || read->type != expected_type) return std::nullopt;
  block.resize(read->size);
  return block;
}

bool ReadRegistryString(platform::RegistryRoot root, std::string_view path, std::string& text) {
  const auto block = ReadRegistryValue(root, path, platform::kRegSz);
  if (!block) return false;
  // An empty block must not reach size() - 1, which would wrap round; 23 bytes give 22 characters.
  const size_t length = block->empty() ? 0 : block->size() - 1;
  text.assign(reinterpret_cast<const char*>(block->data()), length);
  return true;
}

}  // namespace zb::tts
