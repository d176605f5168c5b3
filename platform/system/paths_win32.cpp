// Path text conversion through the system's own code page tables: cp1252
// bytes to the wide names Windows keeps, and back.
#include <windows.h>

#include <climits>
#include <string>

#include "platform/system/paths.h"

namespace zb::platform {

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
