// Where the program and its data are on Windows: an unpacked zip keeps the
// program beside its data folder; the build tree has data beside bin.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/system/folders.h"

namespace zb::platform {
namespace fs = std::filesystem;

namespace {

fs::path EnvPath(const wchar_t* name) {
  const wchar_t* v = ::_wgetenv(name);
  return (v && *v) ? fs::path(v) : fs::path();
}

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

}  // namespace

fs::path ExecutablePath() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (n == 0) return {};
    if (n < name.size()) {
      name.resize(n);
      return fs::path(name);
    }
    if (name.size() >= 32768) return {};
    name.resize(name.size() * 2);
  }
}

fs::path DataRoot() {
  if (fs::path p = EnvPath(L"ZELBAR_DATA"); !p.empty()) return p;
  const fs::path bin = ExecutablePath().parent_path();
  if (IsFolder(bin / "data")) return bin / "data";
  return bin.parent_path() / "data";
}

std::vector<fs::path> WindowsFolderLayers() {
  // A folder named outright is the whole Windows folder.
  if (fs::path p = EnvPath(L"ZELBAR_WINDIR"); !p.empty()) return {p};
  std::vector<fs::path> layers;
  if (fs::path app = EnvPath(L"APPDATA"); !app.empty() && IsFolder(app / "zelbar")) {
    layers.push_back(app / "zelbar");
  }
  wchar_t windows[MAX_PATH];
  const UINT n = ::GetWindowsDirectoryW(windows, MAX_PATH);
  if (n > 0 && n < MAX_PATH) layers.emplace_back(std::wstring(windows, n));
  layers.push_back(DataRoot() / "windows");
  return layers;
}

}  // namespace zb::platform
