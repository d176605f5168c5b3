/*
 * Turns a desktop library name into shared library names, tries them in each search folder in
 * turn, and hands the first one that opens to a Library object that owns the handle. Only a bare
 * name goes on to the system's own search when the folders give nothing. Failures along the way
 * pass to the next candidate, so a caller sees just a loaded library or nothing.
 */
#include <dlfcn.h>

#include <cstdlib>
#include <system_error>

#include "base/text.h"
#include "platform/system/folders.h"
#include "platform/system/library.h"
#include "platform/system/library_backend.h"
#include "platform/system/paths.h"

namespace zb::platform {
namespace fs = std::filesystem;

namespace {

void* Open(const char* file) {
  // RTLD_NOW makes a library with unresolved functions fail here, where the next candidate can be
  // tried, and not at a later call. RTLD_LOCAL keeps its symbols from serving libraries loaded
  // afterwards.
  return ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

std::vector<std::string> LibraryFileNames(std::string_view windows_name) {
  const std::string_view file = LibraryFilePart(windows_name);
  if (file.empty()) return {};
  const size_t dot = file.rfind('.');
  const bool dll = dot != std::string_view::npos && EqualsIgnoreAsciiCase(file.substr(dot), ".dll");
  // The desktop adds ".dll" to a name without an extension.
  if (dot != std::string_view::npos && !dll) return {Cp1252ToUtf8(file)};
  // Desktop names ignore case; shared libraries are named in lower case.
  std::string base;
  for (char c : file.substr(0, dll ? dot : file.size())) base += AsciiLower(c);
  // A bare ".dll" would otherwise give "lib.so" and ".so".
  if (base.empty()) return {};
  base = Cp1252ToUtf8(base);
  return {"lib" + base + ".so", base + ".so"};
}

std::vector<fs::path> LibrarySearchFolders() {
  std::vector<fs::path> folders;
  if (const char* list = std::getenv("ZELBAR_LIBPATH")) {
    std::string_view rest(list);
    while (true) {
      const size_t colon = rest.find(':');
      // For the last entry colon is npos, and substr then takes all that is left.
      const std::string_view entry = rest.substr(0, colon);
      if (!entry.empty()) folders.emplace_back(entry);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  const fs::path bin = ExecutablePath().parent_path();
  // With an unknown program folder, the paths below would become relative to the current folder.
  if (!bin.empty()) {
    folders.push_back(bin);
    // The build tree has lib beside bin; an installation keeps its libraries
    // in prefix/lib/zelbar.
    if (RunsFromBuildTree()) {
      folders.push_back(bin.parent_path() / "lib");
    } else {
      folders.push_back(InstallationPrefixOf(bin) / "lib" / "zelbar");
    }
  }
  return folders;
}

std::optional<Library> Library::Load(std::string_view windows_name) {
  const std::vector<std::string> names = LibraryFileNames(windows_name);
  if (names.empty()) return std::nullopt;

  const auto folders = LibraryFoldersFor(windows_name);
  if (!folders) return std::nullopt;

  for (const fs::path& dir : *folders) {
    for (const std::string& name : names) {
      fs::path file = FindEntryIgnoringCase(dir, name);
      // FindEntryIgnoringCase answers a path even when nothing matches, so the file has to be
      // checked.
      if (!IsRegularLibraryFile(file)) continue;
      // A path with a folder: dlopen then loads that file and searches nowhere.
      std::error_code ec;
      fs::path absolute = fs::absolute(file, ec);
      if (ec) continue;
      if (void* handle = Open(absolute.c_str())) return Library(handle, std::move(absolute));
    }
  }
  if (LibraryFolderPart(windows_name).empty()) {
    for (const std::string& name : names) {
      // These names hold no slash, which is what makes dlopen use the system's search.
      if (void* handle = Open(name.c_str())) return Library(handle, name);
    }
  }
  return std::nullopt;
}

void Library::Free() {
  if (handle_) ::dlclose(handle_);
  // Clearing the handle makes a second call harmless.
  handle_ = nullptr;
}

void* Library::Symbol(const char* name) const {
  return handle_ && name ? ::dlsym(handle_, name) : nullptr;
}

}  // namespace zb::platform
