// Libraries loaded at run time on Windows, where the name asked is the file
// name itself.
#include <windows.h>

#include <cstdlib>
#include <system_error>

#include "base/text.h"
#include "platform/system/folders.h"
#include "platform/system/library.h"
#include "platform/system/library_backend.h"
#include "platform/system/paths.h"

namespace zb::platform {
namespace fs = std::filesystem;

std::vector<std::string> LibraryFileNames(std::string_view windows_name) {
  const std::string_view file = LibraryFilePart(windows_name);
  if (file.empty()) return {};
  // The system adds ".dll" to a name without an extension.
  if (file.find('.') == std::string_view::npos) return {Cp1252ToUtf8(file) + ".dll"};
  return {Cp1252ToUtf8(file)};
}

std::vector<fs::path> LibrarySearchFolders() {
  std::vector<fs::path> folders;
  if (const char* list = std::getenv("ZELBAR_LIBPATH")) {
    // Folders hold drive letters here, so ";" separates them.
    std::string_view rest(list);
    while (true) {
      const size_t semicolon = rest.find(';');
      const std::string_view entry = rest.substr(0, semicolon);
      if (!entry.empty()) folders.push_back(PathFromCp1252(entry));
      if (semicolon == std::string_view::npos) break;
      rest.remove_prefix(semicolon + 1);
    }
  }
  const fs::path bin = ExecutablePath().parent_path();
  if (!bin.empty()) folders.push_back(bin);
  return folders;
}

std::optional<Library> Library::Load(std::string_view windows_name) {
  const std::vector<std::string> names = LibraryFileNames(windows_name);
  if (names.empty()) return std::nullopt;

  const auto folders = LibraryFoldersFor(windows_name);
  if (!folders) return std::nullopt;

  for (const fs::path& dir : *folders) {
    for (const std::string& name : names) {
      const fs::path file = FindEntryIgnoringCase(dir, name);
      if (!IsRegularLibraryFile(file)) continue;
      std::error_code ec;
      fs::path absolute = fs::absolute(file, ec);
      if (ec) continue;
      // A full path: the system loads that file; its own dependencies are
      // looked for beside it first.
      const std::string ansi = Cp1252OfPath(absolute);
      if (HMODULE handle = ::LoadLibraryExA(ansi.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {
        return Library(reinterpret_cast<void*>(handle), std::move(absolute));
      }
    }
  }
  if (LibraryFolderPart(windows_name).empty()) {
    for (const std::string& name : names) {
      const std::string bare = Utf8ToCp1252(name);
      if (HMODULE handle = ::LoadLibraryA(bare.c_str())) {
        return Library(reinterpret_cast<void*>(handle), PathFromCp1252(bare));
      }
    }
  }
  return std::nullopt;
}

void Library::Free() {
  if (handle_) ::FreeLibrary(reinterpret_cast<HMODULE>(handle_));
  handle_ = nullptr;
}

void* Library::Symbol(const char* name) const {
  if (!handle_ || !name) return nullptr;
  return reinterpret_cast<void*>(::GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
}

}  // namespace zb::platform
