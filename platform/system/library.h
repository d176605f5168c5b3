// Libraries loaded at run time, named as the desktop names them
// ("mbrola.dll"). Such a name stands for a shared library of this system:
// "mbrola.dll" (or "mbrola") is looked for as "libmbrola.so" and then
// "mbrola.so", in these folders, in order:
//   1. each folder of ZELBAR_LIBPATH (colon-separated; empty entries are
//      skipped, they would mean the current folder);
//   2. the program's own folder;
//   3. the installation's library folder: "lib" beside the program's folder
//      for a run from the build tree (build/bin/../lib), else "lib/zelbar"
//      there (an installed program's prefix/lib/zelbar);
// and last by the system's own search (LD_LIBRARY_PATH, the system's
// folders). The current folder is never searched. A name with a folder
// ("c:\voz\mbrola.dll") is looked for in that folder only. File names match
// without regard to case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zb::platform {

// A loaded library; it is freed when the object ends.
class Library {
 public:
  // Nothing when no file the name stands for can be loaded.
  static std::optional<Library> Load(std::string_view windows_name);

  Library(Library&& other) noexcept;
  Library& operator=(Library&& other) noexcept;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  ~Library();

  // The address of an exported name; nullptr when the library lacks it.
  void* Symbol(const char* name) const;
  // The file that was loaded; a bare file name when the system's search
  // found it.
  const std::filesystem::path& File() const { return file_; }

 private:
  Library(void* handle, std::filesystem::path file) : handle_(handle), file_(std::move(file)) {}
  void Free();

  void* handle_ = nullptr;
  std::filesystem::path file_;
};

// The file names a Windows library name stands for, in the order tried:
// "mbrola.dll" gives "libmbrola.so" and "mbrola.so". A name with another
// extension is taken as it stands. Any folder part is dropped.
std::vector<std::string> LibraryFileNames(std::string_view windows_name);

// The folders searched before the system's own search, in order (1 to 3
// above).
std::vector<std::filesystem::path> LibrarySearchFolders();

}  // namespace zb::platform
