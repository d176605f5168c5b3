// What a loaded library is on every system; loading, symbols and freeing
// are each system's own (library_posix.cpp, library_win32.cpp).
#include "platform/system/library.h"

#include <system_error>
#include <utility>

#include "platform/system/library_backend.h"
#include "platform/system/paths.h"

namespace zb::platform {

// Both slash kinds count, and the last one stays in the result, so LibraryFilePart can cut the
// name by length alone: "c:\voz\x.dll" has a folder part of 7 characters, which leaves "x.dll".
// The view points into the caller's characters and lasts no longer than they do.
std::string_view LibraryFolderPart(std::string_view name) {
  const size_t last = name.find_last_of("\\/");
  return last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
}

std::string_view LibraryFilePart(std::string_view name) {
  return name.substr(LibraryFolderPart(name).size());
}

bool IsRegularLibraryFile(const std::filesystem::path& file) {
  // An error in the look, such as a missing file, answers false and does not throw.
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec);
}

std::optional<std::vector<std::filesystem::path>> LibraryFoldersFor(std::string_view name) {
  const std::string_view folder = LibraryFolderPart(name);
  if (folder.empty()) return LibrarySearchFolders();
  const auto resolved = ResolvePath(folder);
  if (!resolved) return std::nullopt;
  return std::vector<std::filesystem::path>{*resolved};
}

Library::Library(Library&& other) noexcept : handle_(other.handle_), file_(std::move(other.file_)) {
  // The source's destructor still runs, and with a null handle it frees nothing.
  other.handle_ = nullptr;
}

Library& Library::operator=(Library&& other) noexcept {
  // Without this test a self-move would free the library the object is meant to keep.
  if (this != &other) {
    Free();
    handle_ = other.handle_;
    file_ = std::move(other.file_);
    other.handle_ = nullptr;
  }
  return *this;
}

Library::~Library() {
  Free();
}

}  // namespace zb::platform
