#include "platform/system/profile.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <map>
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

// A file's text as last read, with what tells that the file has not changed.
struct CachedText {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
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

bool Same(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The settings file's text, from disk only when it changed since last read.
std::shared_ptr<const std::string> SettingsText(const std::filesystem::path& file) {
  SettingsCache& cache = Cache();
  struct stat info;
  if (::stat(file.c_str(), &info) != 0) {
    cache.files.erase(file);
    return nullptr;
  }
  if (auto it = cache.files.find(file); it != cache.files.end()) {
    const CachedText& c = it->second;
    if (!c.recent && c.device == info.st_dev && c.inode == info.st_ino && c.size == info.st_size &&
        Same(c.modified, info.st_mtim)) {
      return c.text;
    }
  }
  ++cache.reads;
  auto bytes = ReadWholeFile(file, kSettingsFileLimit);
  if (!bytes) {
    cache.files.erase(file);
    return nullptr;
  }
  CachedText entry;
  entry.device = info.st_dev;
  entry.inode = info.st_ino;
  entry.size = info.st_size;
  entry.modified = info.st_mtim;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  entry.recent = info.st_mtim.tv_sec + 2 >= now.tv_sec;
  // Checked again after the read: a change meanwhile is not kept.
  struct stat after;
  if (::stat(file.c_str(), &after) != 0 || after.st_size != info.st_size ||
      !Same(after.st_mtim, info.st_mtim)) {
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
    if (auto text = SettingsText(file)) layers.texts.push_back(std::move(text));
  }
  return layers;
}

uint64_t ProfileFileReads() {
  return Cache().reads;
}

std::string ReadProfileString(std::string_view section, std::string_view key,
                              std::string_view default_value, size_t size,
                              std::string_view file_name) {
  return LookupProfileString(ReadProfileText(file_name), section, key, default_value, size);
}

}  // namespace zb::platform
