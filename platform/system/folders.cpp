/*
 * Locates folders relative to the running program and looks up files by name, ignoring ASCII case,
 * across the Windows folder layers.
 */
#include "platform/system/folders.h"

#include <cstdlib>
#include <system_error>

#include "base/text.h"
#include "platform/system/paths.h"

namespace zb::platform {
namespace fs = std::filesystem;

bool RunsFromBuildTree() {
  std::error_code ec;
  return fs::is_directory(ExecutablePath().parent_path().parent_path() / "data", ec);
}

// /usr/bin gives /usr, and /usr/lib/x86_64-linux-gnu/speech-dispatcher-modules climbs through
// /usr/lib to /usr as well.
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

std::vector<fs::path> WindowsFolderFiles(const std::string& name) {
  std::vector<fs::path> files;
  for (const fs::path& layer : WindowsFolderLayers()) {
    const fs::path file = FindEntryIgnoringCase(layer, name);
    std::error_code ec;
    // Results keep the order of the layers. A layer without the file yields a path that does not
    // exist, which this test drops.
    if (fs::is_regular_file(file, ec)) files.push_back(file);
  }
  return files;
}

fs::path FindEntryIgnoringCase(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  const fs::path exact = folder / PathFromUtf8(name);
  // The exact spelling wins, because directory order is unspecified when names differ only in
  // case.
  if (fs::exists(exact, ec)) return exact;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (EqualsIgnoreAsciiCase(Utf8OfPath(entry.path().filename()), name)) return entry.path();
  }
  // With no match the path may not exist, so callers must check it.
  return exact;
}

}  // namespace zb::platform
