#include "platform/system/profile.h"

#include <filesystem>
#include <optional>

#include "base/text.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"

namespace zb::platform {
namespace {

std::string_view StripBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string CutTo(std::string_view value, size_t size) {
  if (size == 0) return {};
  return std::string(value.substr(0, size - 1));
}

// The value of the key, or nothing when the section or key is absent.
std::optional<std::string_view> Find(std::string_view contents, std::string_view section,
                                     std::string_view key) {
  bool in_section = false;
  while (!contents.empty()) {
    const size_t eol = contents.find('\n');
    std::string_view line = contents.substr(0, eol);
    contents.remove_prefix(eol == std::string_view::npos ? contents.size() : eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = StripBlanks(line);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      const std::string_view name = StripBlanks(
          line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
      // Only the first section of a name is searched.
      if (in_section) return std::nullopt;
      in_section = EqualsIgnoreAsciiCase(name, section);
      continue;
    }
    if (!in_section) continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (!EqualsIgnoreAsciiCase(StripBlanks(line.substr(0, eq)), key)) continue;
    std::string_view value = StripBlanks(line.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return value;
  }
  return std::nullopt;
}

// Settings files hold a few kilobytes; anything past 64 MiB is not one (a
// device, a sparse or runaway file) and reads as missing.
constexpr uint64_t kSettingsFileLimit = uint64_t{64} << 20;

}  // namespace

std::string LookupProfileString(const ProfileLayers& layers, std::string_view section,
                                std::string_view key, std::string_view default_value, size_t size) {
  // Each file keeps its own "first section of a name" rule.
  for (const std::string& text : layers.texts) {
    if (auto value = Find(text, section, key)) return CutTo(*value, size);
  }
  return CutTo(TrimRight(default_value), size);
}

std::string LookupProfileString(std::string_view contents, std::string_view section,
                                std::string_view key, std::string_view default_value, size_t size) {
  if (auto value = Find(contents, section, key)) return CutTo(*value, size);
  return CutTo(TrimRight(default_value), size);
}

ProfileLayers ReadProfileText(std::string_view file_name) {
  // A bare name (no folder, no drive) is the file in the Windows folder's
  // layers; anything else is a path for the platform's path resolution.
  const bool bare = file_name.find_first_of("/\\:") == std::string_view::npos;
  std::vector<std::filesystem::path> files;
  if (bare) {
    files = WindowsFolderFiles(Cp1252ToUtf8(file_name));
  } else if (auto path = ResolvePath(file_name)) {
    files.push_back(*path);
  }
  ProfileLayers layers;
  for (const auto& file : files) {
    if (auto contents = ReadWholeFile(file, kSettingsFileLimit))
      layers.texts.push_back(std::move(*contents));
  }
  return layers;
}

std::string ReadProfileString(std::string_view section, std::string_view key,
                              std::string_view default_value, size_t size,
                              std::string_view file_name) {
  return LookupProfileString(ReadProfileText(file_name), section, key, default_value, size);
}

}  // namespace zb::platform
