// Drives and path text on Windows: drive letters are the system's own, and
// cp1252 bytes convert to the wide names Windows keeps through its code page
// tables.
#include <windows.h>

#include <climits>
#include <string>

#include "base/text.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"
#include "platform/system/paths_backend.h"

namespace zb::platform {
namespace fs = std::filesystem;

std::optional<fs::path> DriveFolder(char drive) {
  if (!((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))) return std::nullopt;
  const char upper = AsciiUpper(drive);
  if ((::GetLogicalDrives() & (DWORD{1} << (upper - 'A'))) == 0) return std::nullopt;
  return fs::path(std::wstring{static_cast<wchar_t>(upper), L':', L'\\'});
}

// C: also stands for the data root, below the real C:\. The settings and the
// speech code name their files on C: ("C:\qelmar\som\letras\"), and an
// unpacked zip run from any folder keeps them in its data root
// (<data root>\qelmar\som\letras\). The real C: wins where the path exists
// there, as on a machine set up with C:\qelmar.
std::vector<fs::path> DriveFolders(char drive) {
  auto folder = DriveFolder(drive);
  if (!folder) return {};
  if (AsciiUpper(drive) != 'C') return {*folder};
  return {*folder, DataRoot()};
}

// Windows compares names without regard to case.
bool SameEntryName(const fs::path& a, const fs::path& b) {
  return FoldNameCase(Cp1252OfPath(a)) == FoldNameCase(Cp1252OfPath(b));
}

std::filesystem::path PathFromCp1252(std::string_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int size = static_cast<int>(text.size());
  const int wide = ::MultiByteToWideChar(1252, 0, text.data(), size, nullptr, 0);
  if (wide <= 0) return {};
  std::wstring out(static_cast<size_t>(wide), L'\0');
  ::MultiByteToWideChar(1252, 0, text.data(), size, out.data(), wide);
  return std::filesystem::path(std::move(out));
}

std::string Cp1252OfPath(const std::filesystem::path& path) {
  const std::wstring& wide = path.native();
  if (wide.empty() || wide.size() > INT_MAX) return {};
  const int size = static_cast<int>(wide.size());
  const int bytes = ::WideCharToMultiByte(1252, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string out(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(1252, 0, wide.data(), size, out.data(), bytes, nullptr, nullptr);
  return out;
}

}  // namespace zb::platform
