/*
 * Turns registry text files into maps of keys and values, and answers lookups from them together
 * with the system's own key. Opening a key reads and parses the layers afresh and merges the
 * values of the wanted key in layer order, so later edits of the files do not reach a key already
 * open. Names match because both sides go through the same folding: paths through NormalKeyPath,
 * value names through FoldNameCase. Queries and reads ask the native key first and then the merged
 * map. Malformed lines and unreadable files are passed over without an error to the caller.
 */
#include "platform/system/registry.h"

#include <algorithm>
#include <cstring>

#include "base/text.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"

namespace zb::platform {
namespace {

constexpr const char* kRegistryFile = "registry.txt";
// The registry file holds a few values; past 64 MiB it is not one.
constexpr uint64_t kRegistryFileLimit = uint64_t{64} << 20;

// A section may spell its root either way, but keys are stored under the long name, so both
// spellings reach the same entry.
struct RootName {
  const char* name;
  const char* abbreviation;
  RegistryRoot root;
};

constexpr RootName kRoots[] = {
    {"HKEY_CLASSES_ROOT", "HKCR", RegistryRoot::kClassesRoot},
    {"HKEY_CURRENT_USER", "HKCU", RegistryRoot::kCurrentUser},
    {"HKEY_LOCAL_MACHINE", "HKLM", RegistryRoot::kLocalMachine},
    {"HKEY_USERS", "HKU", RegistryRoot::kUsers},
    {"HKEY_CURRENT_CONFIG", "HKCC", RegistryRoot::kCurrentConfig},
};

// Null for a number outside the table, which makes RegistryKey::Open return nothing.
const char* RootNameOf(RegistryRoot root) {
  for (const RootName& r : kRoots) {
    if (r.root == root) return r.name;
  }
  return nullptr;
}

// The key path with empty names dropped and upper-cased: "A\\b\" is "A\B".
std::string NormalKeyPath(std::string_view path) {
  std::string normal;
  size_t start = 0;
  // Runs once more when start equals the size, which covers an empty path and a trailing
  // backslash. "A\\b\" splits into "A", "", "b" and "", and the empty pieces are dropped below.
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) {
      if (!normal.empty()) normal += '\\';
      normal += Trim(path.substr(start, end - start));
    }
    start = end + 1;
  }
  return FoldNameCase(normal);
}

// "[HKLM\SOFTWARE\x]" names its key as "HKEY_LOCAL_MACHINE\SOFTWARE\X".
std::optional<std::string> KeyOfSection(std::string_view inside) {
  const size_t slash = inside.find('\\');
  // Without a backslash slash is npos and substr takes the whole text, so "[HKCU]" names the root
  // itself.
  const std::string root = AsciiUpper(Trim(inside.substr(0, slash)));
  for (const RootName& r : kRoots) {
    if (root == r.name || root == r.abbreviation) {
      std::string key = r.name;
      if (slash != std::string_view::npos) {
        const std::string rest = NormalKeyPath(inside.substr(slash + 1));
        // "HKLM\" leaves nothing after the root, and the key is then the root name without a
        // trailing backslash.
        if (!rest.empty()) key += "\\" + rest;
      }
      return key;
    }
  }
  return std::nullopt;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = AsciiUpper(c);
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The number hex digits spell, kept to 32 bits as it grows; nothing when a
// character is not a digit. No digits spell 0.
std::optional<uint32_t> HexNumber(std::string_view digits) {
  uint32_t number = 0;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    // "10a" grows as 1, 16, 266. Past eight digits the top bits are lost by unsigned wrap-around,
    // so a caller that must refuse long numbers checks the length itself.
    number = number * 16 + static_cast<uint32_t>(d);
  }
  return number;
}

// Reads bytes of one or two hex digits between commas. Empty text gives no bytes and one comma at
// the end is accepted, while "01,,02" is refused.
std::optional<std::vector<uint8_t>> HexBytes(std::string_view text) {
  std::vector<uint8_t> bytes;
  std::string_view rest = text;
  while (true) {
    const size_t comma = rest.find(',');
    const std::string item = Trim(rest.substr(0, comma));
    if (!item.empty()) {
      const std::optional<uint32_t> value = HexNumber(item);
      // The limit of two digits keeps the number within a byte, so the cast below loses nothing.
      if (item.size() > 2 || !value) return std::nullopt;
      bytes.push_back(static_cast<uint8_t>(*value));
    } else if (comma != std::string_view::npos) {
      return std::nullopt;  // an empty item between commas
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return bytes;
}

// A text value: the bytes between the first and the last double quote,
// taken as written (a backslash is a backslash), with its terminating zero.
std::optional<std::vector<uint8_t>> QuotedText(std::string_view text) {
  if (text.size() < 2 || text.front() != '"') return std::nullopt;
  // Searching from the end makes inner quotes part of the text and ignores what follows the last
  // one. Position 0 means the opening quote is the only one.
  const size_t close = text.rfind('"');
  if (close == 0) return std::nullopt;
  // For "" the range is empty, and the value is the terminating zero alone.
  std::vector<uint8_t> bytes(text.begin() + 1, text.begin() + static_cast<std::ptrdiff_t>(close));
  bytes.push_back(0);
  return bytes;
}

std::optional<RegistryValue> ParseData(std::string_view text) {
  // Only the start is upper-cased, for comparing prefixes; the data is taken from text as written.
  // Eight characters are enough for the longest prefix, "EXPAND:".
  const std::string head = AsciiUpper(text.substr(0, std::min<size_t>(text.size(), 8)));
  // With a start of 0, rfind can match at the front only, so this is a prefix test.
  auto starts = [&](std::string_view prefix) { return head.rfind(prefix, 0) == 0; };
  RegistryValue value;
  if (!text.empty() && text.front() == '"') {
    auto data = QuotedText(text);
    if (!data) return std::nullopt;
    value.type = kRegSz;
    value.data = std::move(*data);
    return value;
  }
  if (starts("EXPAND:")) {
    auto data = QuotedText(Trim(text.substr(7)));
    if (!data) return std::nullopt;
    value.type = kRegExpandSz;
    value.data = std::move(*data);
    return value;
  }
  if (starts("DWORD:")) {
    const std::string digits = Trim(text.substr(6));
    const std::optional<uint32_t> number = HexNumber(digits);
    // HexNumber reads no digits as 0 and wraps past eight, so both lengths are refused here.
    if (digits.empty() || digits.size() > 8 || !number) return std::nullopt;
    value.type = kRegDword;
    // The lowest byte goes first, whatever the machine's own order: 0000010a is stored as 0a 01 00
    // 00.
    for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<uint8_t>(*number >> (8 * i)));
    return value;
  }
  if (starts("HEX:")) {
    auto data = HexBytes(text.substr(4));
    if (!data) return std::nullopt;
    value.type = kRegBinary;
    value.data = std::move(*data);
    return value;
  }
  // In "hex(7):61,00,00" close is 5, so the type is read from "7" and the data starts at 7. The
  // type is a hex number and is not compared with the known ones, and the bytes are kept as given,
  // with no zero added.
  if (starts("HEX(")) {
    const size_t close = text.find("):");
    if (close == std::string_view::npos) return std::nullopt;
    const std::optional<uint32_t> type = HexNumber(text.substr(4, close - 4));
    if (!type) return std::nullopt;
    auto data = HexBytes(text.substr(close + 2));
    if (!data) return std::nullopt;
    value.type = *type;
    value.data = std::move(*data);
    return value;
  }
  return std::nullopt;
}

// The texts of the registry file's layers in the Windows folder, the
// winning one first.
std::vector<std::string> ReadRegistryFiles() {
  // The order is kept because Open lets the earlier text win.
  std::vector<std::string> texts;
  for (const auto& file : WindowsFolderFiles(kRegistryFile)) {
    // A file that is not one, too large or unreadable counts as missing.
    if (auto text = ReadWholeFile(file, kRegistryFileLimit)) texts.push_back(std::move(*text));
  }
  return texts;
}

}  // namespace

std::map<std::string, std::map<std::string, RegistryValue>> ParseRegistryText(
    std::string_view text) {
  std::map<std::string, std::map<std::string, RegistryValue>> keys;
  // The key that value lines go to, or null while there is none. The pointer stays good as keys
  // are added, since std::map does not move its entries.
  std::map<std::string, RegistryValue>* current = nullptr;
  while (!text.empty()) {
    const size_t eol = text.find('\n');
    const std::string line = Trim(text.substr(0, eol));
    // A last line without a line end consumes the rest, so the loop finishes.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // Cleared before the header is understood, so values under a broken or unknown header are
      // skipped and not added to the key before it.
      current = nullptr;
      const size_t close = line.rfind(']');
      if (close == std::string::npos) continue;
      if (auto key = KeyOfSection(std::string_view(line).substr(1, close - 1))) {
        // Creates the key even when no values follow, so Open can find it. A header that appears
        // again continues the same key.
        current = &keys[*key];
      }
      continue;
    }
    if (!current) continue;
    std::string name;
    size_t after_name;
    if (line.front() == '@') {
      // The name stays empty, which is how the key's default value is stored.
      after_name = 1;
    } else if (line.front() == '"') {
      // A name ends at the next quote, so unlike a text value it cannot contain one.
      const size_t close = line.find('"', 1);
      if (close == std::string::npos) continue;
      name = line.substr(1, close - 1);
      after_name = close + 1;
    } else {
      continue;
    }
    const std::string rest = Trim(std::string_view(line).substr(after_name));
    if (rest.empty() || rest.front() != '=') continue;
    auto value = ParseData(Trim(std::string_view(rest).substr(1)));
    // A malformed value does not take up its name, so a later correct line with that name still
    // counts.
    if (!value) continue;
    // The first definition of a value wins, as in the settings file.
    current->emplace(FoldNameCase(name), std::move(*value));
  }
  return keys;
}

std::optional<RegistryKey> RegistryKey::Open(RegistryRoot root, std::string_view key_path) {
  const char* root_name = RootNameOf(root);
  if (!root_name) return std::nullopt;
  std::string wanted = root_name;
  if (const std::string rest = NormalKeyPath(key_path); !rest.empty()) wanted += "\\" + rest;
  RegistryKey key;
  // The native call gets the path as the caller wrote it; the normalised form is for the files.
  key.native_ = OpenNative(root, key_path);
  bool exists = key.native_ != nullptr;
  // A key exists when any layer names it; per value name the first layer
  // that has the value wins.
  for (const std::string& text : ReadRegistryFiles()) {
    for (const auto& [name, values] : ParseRegistryText(text)) {
      if (name == wanted) {
        exists = true;
        // insert leaves names already present alone. As the winning layer comes first, later
        // layers only fill in what is missing.
        key.values_.insert(values.begin(), values.end());
      } else if (name.size() > wanted.size() && name.compare(0, wanted.size(), wanted) == 0 &&
                 name[wanted.size()] == '\\') {
        // The backslash check keeps "SOFTWARE\TCT" from matching "SOFTWARE\TCTS". Being a parent
        // makes the key exist but adds no values.
        exists = true;  // a parent of a key in the file
      }
    }
  }
  if (!exists) return std::nullopt;
  return key;
}

// The pointer leads into values_, so it must not outlive this key.
const RegistryValue* RegistryKey::Find(std::string_view value_name) const {
  const auto it = values_.find(FoldNameCase(value_name));
  return it == values_.end() ? nullptr : &it->second;
}

std::optional<RegistryValueInfo> RegistryKey::Query(std::string_view value_name) const {
  if (auto native = NativeValue(value_name)) {
    return RegistryValueInfo{native->type, static_cast<uint32_t>(native->data.size())};
  }
  const RegistryValue* value = Find(value_name);
  if (!value) return std::nullopt;
  return RegistryValueInfo{value->type, static_cast<uint32_t>(value->data.size())};
}

std::optional<RegistryValueInfo> RegistryKey::Read(std::string_view value_name,
                                                   std::span<uint8_t> buffer) const {
  // The system's value wins over the files'.
  const auto native = NativeValue(value_name);
  // native is a named local because value may point into it until the copy is done.
  const RegistryValue* value = native ? &*native : Find(value_name);
  // The size is checked before any copying, so a buffer that is too small is left as it was. Bytes
  // past the value's size are not touched either.
  if (!value || value->data.size() > buffer.size()) return std::nullopt;
  std::copy(value->data.begin(), value->data.end(), buffer.begin());
  return RegistryValueInfo{value->type, static_cast<uint32_t>(value->data.size())};
}

}  // namespace zb::platform
