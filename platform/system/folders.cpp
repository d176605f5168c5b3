#include "platform/system/folders.h"

#include <cstdlib>
#include <system_error>

#include "base/text.h"

namespace zb::platform {
namespace fs = std::filesystem;

namespace {
fs::path EnvPath(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? fs::path(v) : fs::path();
}
}  // namespace

fs::path ExecutablePath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
}

bool RunsFromBuildTree() {
  std::error_code ec;
  return fs::is_directory(ExecutablePath().parent_path().parent_path() / "data", ec);
}

fs::path InstallationPrefixOf(const fs::path& program_folder) {
  fs::path folder = program_folder;
  if (folder.filename() == "speech-dispatcher-modules") {
    folder = folder.parent_path();
    // Debian's multiarch folder, lib/x86_64-linux-gnu, sits below lib.
    if (folder.filename() != "lib" && folder.parent_path().filename() == "lib") {
      folder = folder.parent_path();
    }
  }
  return folder.parent_path();
}

fs::path DataRoot() {
  if (fs::path p = EnvPath("ZELBAR_DATA"); !p.empty()) return p;
  const fs::path bin = ExecutablePath().parent_path();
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
  if (!config.empty() && fs::is_directory(config / "zelbar", ec)) {
    return {config / "zelbar", shipped};
  }
  return {shipped};
}

std::vector<fs::path> WindowsFolderFiles(const std::string& name) {
  std::vector<fs::path> files;
  for (const fs::path& layer : WindowsFolderLayers()) {
    const fs::path file = FindEntryIgnoringCase(layer, name);
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) files.push_back(file);
  }
  return files;
}

fs::path FindEntryIgnoringCase(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  const fs::path exact = folder / name;
  if (fs::exists(exact, ec)) return exact;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (EqualsIgnoreAsciiCase(entry.path().filename().string(), name)) return entry.path();
  }
  return exact;
}

}  // namespace zb::platform
