// A shared library opened by its own file for a test and closed with the
// object: the test looks at the library itself, not at how the program
// finds it.
#pragma once

#include <filesystem>
#include <string>

namespace zb::testing {

class LoadedLibrary {
 public:
  explicit LoadedLibrary(const std::filesystem::path& file);
  ~LoadedLibrary();
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  // Why the library could not be opened; empty when it was.
  const std::string& Error() const { return error_; }
  // The address of an exported name; nullptr when it lacks it.
  void* Symbol(const char* name) const;

  // Whether the process holds the library file loaded now (without loading
  // it).
  static bool IsLoaded(const std::filesystem::path& file);
  // The library or program file an address lies in; empty when none.
  static std::filesystem::path FileOf(const void* address);

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace zb::testing
