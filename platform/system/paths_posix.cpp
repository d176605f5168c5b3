// Drives and path text where names on disk are UTF-8: a drive letter is a
// folder named by a variable (C: the data root and Z: "/" by default).
#include <cstdlib>

#include "base/text.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/paths_backend.h"

namespace zb::platform {
namespace fs = std::filesystem;

std::optional<fs::path> DriveFolder(char drive) {
  if (!((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))) return std::nullopt;
  const char upper = AsciiUpper(drive);
  const std::string variable = std::string("ZELBAR_DRIVE_") + upper;
  if (const char* value = std::getenv(variable.c_str()); value && *value) return fs::path(value);
  if (upper == 'C') return DataRoot();
  if (upper == 'Z') return fs::path("/");
  return std::nullopt;
}

std::vector<fs::path> DriveFolders(char drive) {
  if (auto folder = DriveFolder(drive)) return {*folder};
  return {};
}

bool SameEntryName(const fs::path& a, const fs::path& b) {
  return a == b;
}

std::filesystem::path PathFromCp1252(std::string_view text) {
  return std::filesystem::path(Cp1252ToUtf8(text));
}

std::string Cp1252OfPath(const std::filesystem::path& path) {
  return Utf8ToCp1252(path.string());
}

}  // namespace zb::platform
