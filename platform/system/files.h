// Files named by Windows-style paths (see paths.h), opened for reading only.
// Other programs may read and write a file while it is open here, as the
// desktop's shared opening allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zb::platform {

class InputFile {
 public:
  // Nothing when the path names no readable regular file. A FIFO, a device
  // or a folder is never opened in a way that could wait for a writer.
  static std::optional<InputFile> Open(std::string_view path);

  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // Reads up to into.size() bytes, fewer only at the end of the file or on
  // an error; answers how many were read.
  size_t Read(std::span<uint8_t> into);
  // Moves the read position forward; false when that passes the end.
  bool Skip(uint64_t count);
  // Moves the read position to offset from the start.
  bool SeekTo(uint64_t offset);
  uint64_t Size() const;

 private:
  explicit InputFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

bool FileExists(std::string_view path);

// The whole contents of the regular file at most limit bytes long. Nothing
// when it is missing, is anything else (a FIFO, a device, a folder: refused
// before any read, so nothing waits), is larger, grows past the limit while
// read, or a read fails; then reason, in English, says which, naming the
// file. Nothing throws.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, uint64_t limit,
                                         std::string& reason);
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, uint64_t limit);

// Fault injection for tests: called with the resolved name each time
// InputFile::Open has opened a file, before anything is read from it, so
// that a test can remove or shorten the file in between. Empty: no call.
void SetFileOpenedHook(std::function<void(const std::filesystem::path&)> hook);
// Writes bytes as the whole new contents of file: under a temporary name in
// the same folder, synced, closed and then renamed over the file, so that
// the old file stays until the new one is complete and a failed write
// (at the close too) leaves no file that looks whole. A name that stands for
// anything but a regular file (a FIFO, a device, a folder) is refused. The
// reason on failure, naming the file; empty on success.
std::string WriteFileWhole(const std::filesystem::path& file, std::string_view bytes);

// The same for a file that grows afterwards: first_bytes are put in place
// as above, and the open descriptor, now the file's, is answered for
// appending; -1 with the reason set on failure.
int StartFileWhole(const std::filesystem::path& file, std::string_view first_bytes,
                   std::string& reason);

bool FolderExists(std::string_view path);
// The size in bytes of a regular file; nothing when there is none.
std::optional<uint64_t> FileSize(std::string_view path);

}  // namespace zb::platform
