// Where the program and its data are on Linux.
#include <cstdlib>
#include <system_error>

#include "platform/system/folders.h"

namespace zb::platform {
namespace fs = std::filesystem;

namespace {
// A variable set to an empty string counts as unset, so callers need only test for an empty path.
fs::path EnvPath(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? fs::path(v) : fs::path();
}
}  // namespace

fs::path ExecutablePath() {
  std::error_code ec;
  // The link is read with an error code, so a failure gives an empty path and not an exception;
  // callers must then cope with an empty folder.
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
}

fs::path DataRoot() {
  if (fs::path p = EnvPath("ZELBAR_DATA"); !p.empty()) return p;
  const fs::path bin = ExecutablePath().parent_path();
  // A program in build/bin gives build/data; one in /usr/bin gives /usr/share/zelbar.
  return RunsFromBuildTree() ? bin.parent_path() / "data"
                             : InstallationPrefixOf(bin) / "share" / "zelbar";
}

std::vector<fs::path> WindowsFolderLayers() {
  // A folder named outright is the whole Windows folder.
  if (fs::path p = EnvPath("ZELBAR_WINDIR"); !p.empty()) return {p};
  const fs::path shipped = DataRoot() / "windows";
  fs::path config = EnvPath("XDG_CONFIG_HOME");
  if (config.empty()) {
    if (fs::path home = EnvPath("HOME"); !home.empty()) config = home / ".config";
  }
  std::error_code ec;
  // With neither variable set, config is empty and must not be joined, or "zelbar" would be sought
  // in the current folder.
  if (!config.empty() && fs::is_directory(config / "zelbar", ec)) {
    return {config / "zelbar", shipped};
  }
  return {shipped};
}

}  // namespace zb::platform
