/*
 * Turns a database name into a path of this system. ResolveDatabasePath picks a starting folder
 * from the name's prefix, and Walk goes down from it part by part. The answer does not prove that
 * a file exists: when neither the direct path nor the default folder has one, the direct path
 * comes back and the caller must test it.
 */
#include "phosynth/database_path.h"

#include <cctype>
#include <string>
#include <system_error>

#include "platform/folders.h"

namespace zb::phosynth {
namespace fs = std::filesystem;

namespace {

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

}  // namespace

fs::path ResolveDatabasePath(std::string_view name) {
  if (name.empty()) return {};
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    // Every drive letter but Z leads to the data root, not just C.
    const fs::path root = drive == 'Z' ? fs::path("/") : platform::DataRoot();
    return Walk(root, name.substr(2));
  }
  if (!name.empty() && name[0] == '\\') return Walk(platform::DataRoot(), name);
  const fs::path direct = Walk(name[0] == '/' ? fs::path("/") : fs::current_path(), name);
  if (IsFile(direct)) return direct;
  if (name.find_first_of("\\/") == std::string_view::npos) {
    const fs::path fallback = Walk(platform::DataRoot(), "qelmar/zuvratts") / "";
    const fs::path inDefault = Walk(fallback, name);
    if (IsFile(inDefault)) return inDefault;
  }
  return direct;
}

}  // namespace zb::phosynth
