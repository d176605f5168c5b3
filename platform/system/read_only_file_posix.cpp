// Read-only files, mappings and zeroed pages through POSIX calls.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/system/read_only_file.h"

namespace zb::platform {

namespace {

// Expects a mode that already failed S_ISREG; the last answer covers what remains, such as a
// socket.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

}  // namespace

std::optional<ReadOnlyFile> ReadOnlyFile::Open(const std::filesystem::path& file,
                                               std::string& why) {
  // Non-blocking, so a FIFO without a writer cannot hold the open; a
  // device is refused before it is opened, as opening some has effects.
  struct stat info;
  // stat follows symbolic links, so a link is judged by the file it leads to.
  if (::stat(file.c_str(), &info) != 0) {
    why = ErrorText(errno);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    why = KindOf(info.st_mode);
    return std::nullopt;
  }
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    why = ErrorText(errno);
    return std::nullopt;
  }
  // Owns fd from here on, so each failure return below closes it through the destructor.
  ReadOnlyFile opened(fd, 0, file.string());
  // Checked again on what was opened: the name may have changed meanwhile.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    why = "not a regular file";
    return std::nullopt;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  // Non-blocking mode was wanted for the open alone; the other status flags are kept.
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    why = ErrorText(errno);
    return std::nullopt;
  }
  // Taken from fstat, so it belongs to the file actually opened even if the name was switched
  // after stat.
  opened.size_ = static_cast<uint64_t>(info.st_size);
  return opened;
}

void ReadOnlyFile::Close() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
}

std::optional<size_t> ReadOnlyFile::ReadAt(uint64_t offset, std::span<std::byte> out) const {
  size_t done = 0;
  // pread may return less than asked, so the loop goes on until out is full or the file ends. With
  // 10 bytes wanted at offset 100 of a 106-byte file, the first call gives 6, the next asks for 4
  // at 106 and gets 0, and the result is 6.
  while (done < out.size()) {
    const ssize_t n = ::pread(static_cast<int>(handle_), out.data() + done, out.size() - done,
                              static_cast<off_t>(offset + done));
    // A signal came before any data was read; done is unchanged, so the same range is asked for
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

std::optional<uint64_t> ReadOnlyFile::CurrentSize() const {
  struct stat info;
  if (::fstat(static_cast<int>(handle_), &info) != 0) return std::nullopt;
  return static_cast<uint64_t>(info.st_size);
}

std::optional<FileMapping> FileMapping::Map(const ReadOnlyFile& file, size_t size,
                                            std::string& why) {
  // Touching a mapped page wholly past the end of a file raises SIGBUS, so the size is held to the
  // one recorded at open.
  if (size > file.Size()) {
    why = "larger than the file";
    return std::nullopt;
  }
  // mmap refuses a length of 0, so the empty mapping is made without it; Unmap skips its null
  // address.
  if (size == 0) return FileMapping(nullptr, 0);
  void* address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, static_cast<int>(file.native()), 0);
  if (address == MAP_FAILED) {
    why = ErrorText(errno);
    return std::nullopt;
  }
  return FileMapping(static_cast<const std::byte*>(address), size);
}

void FileMapping::Unmap() {
  if (address_) ::munmap(const_cast<std::byte*>(address_), size_);
  // Clearing both fields makes a second Unmap do nothing.
  address_ = nullptr;
  size_ = 0;
}

std::optional<ZeroedPages> ZeroedPages::Reserve(size_t bytes) {
  // As in FileMapping::Map, a null address stands for no memory, and Release passes over it.
  if (bytes == 0) return ZeroedPages(nullptr, 0);
  void* address =
      ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (address == MAP_FAILED) return std::nullopt;
  return ZeroedPages(static_cast<std::byte*>(address), bytes);
}

void ZeroedPages::Release() {
  if (address_) ::munmap(address_, size_);
  address_ = nullptr;
  size_ = 0;
}

}  // namespace zb::platform
