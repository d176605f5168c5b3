// The registry. On Linux it is kept as a text file "registry.txt" in the
// Windows folder (format in the README); with the user's folder layered over
// the shipped one, a value the user's file lacks is read from the shipped
// file. On Windows the system's registry is read first, and a value it lacks
// is read from the same registry.txt files: an unpacked zip cannot write the
// registry, and the shipped file names the voice database. Keys are opened
// for reading; a value is asked for its type and size first and then read,
// as the system's registry calls work. Key paths and value names are
// compared without regard to case; the empty value name is the key's default
// value. Texts are Windows-1252.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zb::platform {

enum class RegistryRoot : uint32_t {
  kClassesRoot = 0x80000000,
  kCurrentUser = 0x80000001,
  kLocalMachine = 0x80000002,
  kUsers = 0x80000003,
  kCurrentConfig = 0x80000005,
};

// Value types, numbered as the desktop's registry numbers them.
inline constexpr uint32_t kRegNone = 0;
inline constexpr uint32_t kRegSz = 1;
inline constexpr uint32_t kRegExpandSz = 2;
inline constexpr uint32_t kRegBinary = 3;
inline constexpr uint32_t kRegDword = 4;
inline constexpr uint32_t kRegMultiSz = 7;

struct RegistryValueInfo {
  uint32_t type = kRegNone;
  // In bytes; a text counts its terminating zero.
  uint32_t size = 0;
};

struct RegistryValue {
  uint32_t type = kRegNone;
  std::vector<uint8_t> data;  // a text with its terminating zero
};

// An open key: the values it held when it was opened. Closing is the end of
// the object's life.
class RegistryKey {
 public:
  // Nothing when the key does not exist. A key exists when the system's
  // registry has it, or a file names it or one of its subkeys. A trailing
  // backslash of the path is ignored.
  static std::optional<RegistryKey> Open(RegistryRoot root, std::string_view key_path);

  // The type and size of a value; nothing when the key has no such value.
  std::optional<RegistryValueInfo> Query(std::string_view value_name) const;

  // Copies the value into buffer; nothing (and buffer untouched) when the
  // value is missing or does not fit.
  std::optional<RegistryValueInfo> Read(std::string_view value_name,
                                        std::span<uint8_t> buffer) const;

 private:
  const RegistryValue* Find(std::string_view value_name) const;
  // The system's own key, where there is a registry; null otherwise.
  static std::shared_ptr<void> OpenNative(RegistryRoot root, std::string_view key_path);
  // The value as the system's key holds it; nothing when it has none.
  std::optional<RegistryValue> NativeValue(std::string_view value_name) const;

  std::shared_ptr<void> native_;
  // From the files: value names upper-cased for the case-free lookup.
  std::map<std::string, RegistryValue> values_;
};

// The registry file's text read into keys: "ROOT\path" upper-cased to its
// values (upper-cased names); lines that are not understood are skipped.
// Exposed for tests and the README's examples.
std::map<std::string, std::map<std::string, RegistryValue>> ParseRegistryText(
    std::string_view text);

}  // namespace zb::platform
