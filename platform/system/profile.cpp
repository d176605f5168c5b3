#include "platform/system/profile.h"

#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "base/text.h"
#include "platform/system/files.h"
#include "platform/system/files_backend.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/profile_backend.h"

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

// A file's text as last read, with what tells that the file has not changed.
struct CachedText {
  FileStamp stamp;
  // Read within two seconds of its last change: a change in the same clock
  // tick of the file system (up to 2 s on some) would keep the time, so
  // such a text is never trusted again.
  bool recent = true;
  std::shared_ptr<const std::string> text;
};

struct SettingsCache {
  std::map<std::filesystem::path, CachedText> files;
  uint64_t reads = 0;
};

SettingsCache& Cache() {
  static SettingsCache cache;
  return cache;
}

constexpr int64_t kTwoSecondsNs = 2000000000;

std::shared_ptr<const std::string> SettingsText(const std::filesystem::path& file) {
  SettingsCache& cache = Cache();
  const auto stamp = StampOf(file);
  if (!stamp) {
    cache.files.erase(file);
    return nullptr;
  }
  if (auto it = cache.files.find(file); it != cache.files.end()) {
    const CachedText& c = it->second;
    if (!c.recent && c.stamp == *stamp) return c.text;
  }
  ++cache.reads;
  auto bytes = ReadWholeFile(file, kSettingsFileLimit);
  if (!bytes) {
    cache.files.erase(file);
    return nullptr;
  }
  CachedText entry;
  entry.stamp = *stamp;
  entry.recent = stamp->modified_ns + kTwoSecondsNs >= FileClockNowNs();
  // Checked again after the read: a change meanwhile is not kept.
  const auto after = StampOf(file);
  if (!after || after->size != stamp->size || after->modified_ns != stamp->modified_ns) {
    entry.recent = true;
  }
  entry.text = std::make_shared<const std::string>(std::move(*bytes));
  auto text = entry.text;
  cache.files[file] = std::move(entry);
  return text;
}

}  // namespace

std::string LookupProfileString(const ProfileLayers& layers, std::string_view section,
                                std::string_view key, std::string_view default_value, size_t size) {
  // Each file keeps its own "first section of a name" rule.
  for (const auto& text : layers.texts) {
    if (auto value = Find(*text, section, key)) return CutTo(*value, size);
  }
  return CutTo(TrimRight(default_value), size);
}

std::string LookupProfileString(std::string_view contents, std::string_view section,
                                std::string_view key, std::string_view default_value, size_t size) {
  if (auto value = Find(contents, section, key)) return CutTo(*value, size);
  return CutTo(TrimRight(default_value), size);
}

std::vector<std::filesystem::path> ProfileFiles(std::string_view file_name) {
  // A bare name (no folder, no drive) is the file in the Windows folder's
  // layers; anything else is a path for the platform's path resolution.
  const bool bare = file_name.find_first_of("/\\:") == std::string_view::npos;
  std::vector<std::filesystem::path> files;
  if (bare) {
    files = WindowsFolderFiles(Cp1252ToUtf8(file_name));
  } else if (auto path = ResolvePath(file_name)) {
    files.push_back(*path);
  }
  return files;
}

bool IsSettingsFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  return !ec && size <= kSettingsFileLimit;
}

std::string ProfileDefault(std::string_view default_value, size_t size) {
  return CutTo(TrimRight(default_value), size);
}

ProfileLayers ReadProfileText(std::string_view file_name) {
  ProfileLayers layers;
  for (const auto& file : ProfileFiles(file_name)) {
    if (auto text = SettingsText(file)) layers.texts.push_back(std::move(text));
  }
  return layers;
}

uint64_t ProfileFileReads() {
  return Cache().reads;
}

}  // namespace zb::platform
