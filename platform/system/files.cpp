// The part of files.h that is the same on every system.
#include "platform/system/files.h"

#include <functional>
#include <system_error>
#include <utility>

#include "platform/system/files_backend.h"
#include "platform/system/paths.h"

namespace zb::platform {
namespace fs = std::filesystem;

namespace {

// A function-local static is built on first use, so setting a hook works even during another
// file's static initialisation.
std::function<void(const fs::path&)>& FileOpenedHook() {
  static std::function<void(const fs::path&)> hook;
  return hook;
}

}  // namespace

void RunFileOpenedHook(const fs::path& file) {
  // Calling an empty std::function throws, hence the test first.
  if (FileOpenedHook()) FileOpenedHook()(file);
}

void SetFileOpenedHook(std::function<void(const fs::path&)> hook) {
  FileOpenedHook() = std::move(hook);
}

bool FileExists(std::string_view path) {
  const auto resolved = ResolvePath(path);
  // With an error_code the query answers false on failure instead of throwing.
  std::error_code ec;
  return resolved && fs::is_regular_file(*resolved, ec);
}

std::optional<std::string> ReadWholeFile(const fs::path& file, uint64_t limit) {
  std::string reason;
  return ReadWholeFile(file, limit, reason);
}

bool FolderExists(std::string_view path) {
  const auto resolved = ResolvePath(path);
  std::error_code ec;
  return resolved && fs::is_directory(*resolved, ec);
}

std::optional<uint64_t> FileSize(std::string_view path) {
  const auto resolved = ResolvePath(path);
  std::error_code ec;
  // The kind is checked first because the size of a folder is implementation-defined. The file can
  // still vanish before file_size, which then returns the largest uintmax_t and sets ec.
  if (!resolved || !fs::is_regular_file(*resolved, ec)) return std::nullopt;
  const auto size = fs::file_size(*resolved, ec);
  if (ec) return std::nullopt;
  return size;
}

}  // namespace zb::platform
