#include "platform/system/paths.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "base/text.h"
#include "platform/system/folders.h"
#include "platform/system/paths_backend.h"

namespace zb::platform {
namespace fs = std::filesystem;

namespace {

using Parts = std::vector<std::string>;

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int DriveIndex(char drive) {
  return AsciiUpper(drive) - 'A';
}

// A path split into its drive, whether it starts at the root, and its names.
struct SplitPath {
  std::optional<char> drive;
  bool rooted = false;
  Parts names;
};

SplitPath Split(std::string_view path) {
  SplitPath split;
  if (path.size() >= 2 && path[1] == ':' && IsDriveLetter(path[0])) {
    split.drive = AsciiUpper(path[0]);
    path.remove_prefix(2);
  }
  split.rooted = !path.empty() && IsSeparator(path.front());
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (end > start) split.names.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return split;
}

// A zero byte would end the name the system sees early ("..\0x" is ".."),
// so such a path names nothing.
bool HasZeroByte(std::string_view path) {
  return path.find('\0') != std::string_view::npos;
}

// "." stays, ".." goes up, at the drive's root staying there as the desktop
// does, so no path leaves its drive's folder.
void Append(Parts& base, const Parts& names) {
  for (const std::string& name : names) {
    if (name == ".") continue;
    if (name == "..") {
      if (!base.empty()) base.pop_back();
      continue;
    }
    base.push_back(name);
  }
}

fs::path Normal(const fs::path& p) {
  std::error_code ec;
  fs::path full = fs::weakly_canonical(fs::absolute(p, ec), ec);
  if (ec) full = fs::absolute(p, ec).lexically_normal();
  return full;
}

// The names of path below folder, or nothing when it lies outside.
std::optional<Parts> NamesBelow(const fs::path& folder, const fs::path& path) {
  auto f = folder.begin();
  auto p = path.begin();
  for (; f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // a trailing separator of the folder
    if (p == path.end() || !SameEntryName(*f, *p)) return std::nullopt;
  }
  Parts names;
  for (; p != path.end(); ++p) {
    if (!p->empty()) names.push_back(Cp1252OfPath(*p));
  }
  return names;
}

struct Drives {
  bool initialised = false;
  char current = 'C';
  std::array<Parts, 26> folders;
};

// The drive whose folder holds path most closely, with the names below it.
std::optional<std::pair<char, Parts>> DriveHolding(const fs::path& path) {
  std::optional<std::pair<char, Parts>> best;
  size_t best_depth = 0;
  for (char d = 'A'; d <= 'Z'; ++d) {
    const auto folder = DriveFolder(d);
    if (!folder) continue;
    const fs::path normal = Normal(*folder);
    auto names = NamesBelow(normal, path);
    if (!names) continue;
    const size_t depth = static_cast<size_t>(std::distance(normal.begin(), normal.end()));
    if (!best || depth > best_depth) {
      best = std::make_pair(d, std::move(*names));
      best_depth = depth;
    }
  }
  return best;
}

Drives& TheDrives() {
  static Drives drives;
  if (!drives.initialised) {
    drives.initialised = true;
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (!ec) {
      if (auto holding = DriveHolding(Normal(cwd))) {
        drives.current = holding->first;
        drives.folders[DriveIndex(holding->first)] = std::move(holding->second);
      }
    }
  }
  return drives;
}

// The entry of folder named name: the exact name first, else the first (in
// name order) that matches without regard to case.
std::optional<fs::path> FindEntry(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  const fs::path exact = folder / PathFromCp1252(name);
  if (fs::exists(exact, ec)) return exact;
  std::optional<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const fs::path candidate = entry.path();
    if (!SameNameIgnoringCase(Cp1252OfPath(candidate.filename()), name)) continue;
    if (!found || candidate.filename() < found->filename()) found = candidate;
  }
  return found;
}

// The absolute names of a split path on its drive.
Parts FullNames(const Drives& drives, char drive, const SplitPath& split) {
  Parts names = split.rooted ? Parts() : drives.folders[DriveIndex(drive)];
  Append(names, split.names);
  return names;
}

std::string WindowsForm(char drive, const Parts& names) {
  std::string text(1, drive);
  text += ":\\";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += '\\';
    text += names[i];
  }
  return text;
}

// The names resolved below one folder: as many as exist followed without
// regard to case, the rest appended as written; found counts the first.
fs::path ResolveBelow(const fs::path& folder, const Parts& names, size_t& found) {
  fs::path path = folder;
  size_t i = 0;
  for (; i < names.size(); ++i) {
    auto entry = FindEntry(path, names[i]);
    if (!entry) break;
    path = *entry;
  }
  found = i;
  for (; i < names.size(); ++i) path /= PathFromCp1252(names[i]);
  return path;
}

// A drive may stand for more than one folder (DriveFolders): the one where
// more of the path exists wins, the first on a tie.
std::optional<fs::path> ResolveNames(char drive, const Parts& names) {
  std::optional<fs::path> best;
  size_t best_found = 0;
  for (const fs::path& folder : DriveFolders(drive)) {
    size_t found = 0;
    fs::path path = ResolveBelow(folder, names, found);
    if (!best || found > best_found) {
      best = std::move(path);
      best_found = found;
    }
    if (found == names.size()) break;
  }
  return best;
}

}  // namespace

fs::path PathFromUtf8(std::string_view text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8OfPath(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Cp1252Upper(a[i]) != Cp1252Upper(b[i])) return false;
  }
  return true;
}

std::string FoldNameCase(std::string_view name) {
  return Cp1252Upper(name);
}

std::optional<fs::path> ResolvePath(std::string_view path) {
  if (path.empty() || HasZeroByte(path)) return std::nullopt;
  Drives& drives = TheDrives();
  const SplitPath split = Split(path);
  const char drive = split.drive.value_or(drives.current);
  return ResolveNames(drive, FullNames(drives, drive, split));
}

char CurrentDrive() {
  return TheDrives().current;
}

bool SetCurrentDrive(char drive) {
  if (!DriveFolder(drive)) return false;
  TheDrives().current = AsciiUpper(drive);
  return true;
}

std::string CurrentFolder() {
  Drives& drives = TheDrives();
  return WindowsForm(drives.current, drives.folders[DriveIndex(drives.current)]);
}

std::optional<std::string> CurrentFolderOfDrive(char drive) {
  if (!DriveFolder(drive)) return std::nullopt;
  const char upper = AsciiUpper(drive);
  return WindowsForm(upper, TheDrives().folders[DriveIndex(upper)]);
}

bool SetCurrentFolder(std::string_view path) {
  if (path.empty() || HasZeroByte(path)) return false;
  Drives& drives = TheDrives();
  const SplitPath split = Split(path);
  const char drive = split.drive.value_or(drives.current);
  if (!DriveFolder(drive)) return false;
  if (split.drive && !split.rooted && split.names.empty()) return SetCurrentDrive(drive);
  Parts names = FullNames(drives, drive, split);
  const auto resolved = ResolveNames(drive, names);
  std::error_code ec;
  if (!resolved || !fs::is_directory(*resolved, ec)) return false;
  drives.folders[DriveIndex(drive)] = std::move(names);
  drives.current = drive;
  return true;
}

std::optional<std::string> WindowsPathOf(const fs::path& path) {
  if (path.empty()) return std::nullopt;
  auto holding = DriveHolding(Normal(path));
  if (!holding) return std::nullopt;
  return WindowsForm(holding->first, holding->second);
}

}  // namespace zb::platform
