#include "phosynth/database_path.h"

#include <cctype>
#include <optional>
#include <string>
#include <system_error>

#include "platform/system/folders.h"
#include "platform/system/paths.h"

namespace zb::phosynth {
namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultFolder = "C:\\qelmar\\zuvratts\\";

// Walks the parts of a relative path from `root`, matching each one
// without regard to case.
fs::path Walk(fs::path root, std::string_view rest) {
  size_t i = 0;
  while (i <= rest.size()) {
    size_t j = rest.find_first_of("\\/", i);
    if (j == std::string_view::npos) j = rest.size();
    // Empty parts are skipped, so leading, doubled and trailing separators add nothing.
    if (j > i) root = platform::FindEntryIgnoringCase(root, std::string(rest.substr(i, j - i)));
    i = j + 1;
  }
  return root;
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// The file a Windows-style path names; empty (no file) on an unmapped drive.
fs::path Resolved(std::string_view windows_path) {
  const std::optional<fs::path> path = platform::ResolvePath(windows_path);
  return path ? *path : fs::path();
}

}  // namespace

fs::path ResolveDatabasePath(std::string_view name) {
  if (name.empty()) return {};
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    return Resolved(name);
  }
  // The library is loaded into programs whose current drive it does not
  // share, so a path from the root is taken on drive C:.
  if (name[0] == '\\') return Resolved("C:" + std::string(name));
  std::error_code ec;
  const fs::path start = name[0] == '/' ? fs::path("/") : fs::current_path(ec);
  const fs::path direct = Walk(start, name);
  if (IsFile(direct)) return direct;
  if (name.find_first_of("\\/") == std::string_view::npos) {
    const fs::path in_default = Resolved(kDefaultFolder + std::string(name));
    if (IsFile(in_default)) return in_default;
  }
  return direct;
}

}  // namespace zb::phosynth
