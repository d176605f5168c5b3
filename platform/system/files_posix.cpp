#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/system/files.h"
#include "platform/system/files_backend.h"
#include "platform/system/paths.h"

namespace zb::platform {
namespace fs = std::filesystem;

namespace {

std::string ErrorText(int error) {
  return std::generic_category().message(error);
}

// What a file that is not a regular file is, for a message.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Opens a regular file for reading. Non-blocking first, so that a FIFO
// without a writer cannot hold the open; once it is known to be a regular
// file its reads block as usual. -1 with reason set otherwise.
int OpenRegularFile(const fs::path& file, struct stat& info, std::string& reason) {
  const std::string name = file.string();
  // A device is refused before it is opened: opening some has effects.
  if (::stat(file.c_str(), &info) != 0) {
    reason = name + ": " + ErrorText(errno);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    reason = name + ": " + KindOf(info.st_mode) + ", not a file";
    return -1;
  }
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    reason = name + ": " + ErrorText(errno);
    return -1;
  }
  // Checked again on what was opened: the name may have changed meanwhile.
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    reason = name + ": not a regular file";
    return -1;
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    reason = name + ": " + ErrorText(errno);
    return -1;
  }
  return fd.release();
}

// Writes all of bytes; false on an error (errno set).
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The mode a replacement gets: the old file's, else what the umask lets.
mode_t NewFileMode(const fs::path& file) {
  struct stat info;
  if (::stat(file.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Writes bytes under a temporary name beside file and syncs them; on
// success temp holds that name and the descriptor is answered, else -1.
int WriteTemporary(const fs::path& file, std::string_view bytes, fs::path& temp,
                   std::string& reason) {
  const std::string name = file.string();
  struct stat info;
  if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    reason = name + ": " + KindOf(info.st_mode) + ", not a file";
    return -1;
  }
  std::string pattern = name + ".XXXXXX";
  Descriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
  if (fd.get() < 0) {
    reason = name + ": " + ErrorText(errno);
    return -1;
  }
  temp = pattern;
  if (::fchmod(fd.get(), NewFileMode(file)) != 0 || !WriteAll(fd.get(), bytes) ||
      ::fsync(fd.get()) != 0) {
    reason = name + ": cannot be written: " + ErrorText(errno);
    ::unlink(temp.c_str());
    return -1;
  }
  return fd.release();
}

bool PutInPlace(const fs::path& temp, const fs::path& file, std::string& reason) {
  if (::rename(temp.c_str(), file.c_str()) == 0) return true;
  reason = file.string() + ": cannot be written: " + ErrorText(errno);
  ::unlink(temp.c_str());
  return false;
}

}  // namespace

std::optional<InputFile> InputFile::Open(std::string_view path) {
  const auto resolved = ResolvePath(path);
  if (!resolved) return std::nullopt;
  struct stat info;
  std::string reason;
  const int fd = OpenRegularFile(*resolved, info, reason);
  if (fd < 0) return std::nullopt;
  RunFileOpenedHook(*resolved);
  return InputFile(fd);
}

InputFile::InputFile(InputFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

size_t InputFile::Read(std::span<uint8_t> into) {
  size_t done = 0;
  while (done < into.size()) {
    const ssize_t n = ::read(fd_, into.data() + done, into.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

bool InputFile::Skip(uint64_t count) {
  const off_t here = ::lseek(fd_, 0, SEEK_CUR);
  if (here < 0) return false;
  return SeekTo(static_cast<uint64_t>(here) + count);
}

bool InputFile::SeekTo(uint64_t offset) {
  if (offset > Size()) return false;
  return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

uint64_t InputFile::Size() const {
  struct stat info;
  if (::fstat(fd_, &info) != 0) return 0;
  return static_cast<uint64_t>(info.st_size);
}

std::optional<std::string> ReadWholeFile(const fs::path& file, uint64_t limit,
                                         std::string& reason) {
  reason.clear();
  struct stat info;
  Descriptor fd(OpenRegularFile(file, info, reason));
  if (fd.get() < 0) return std::nullopt;
  const auto too_large = [&] {
    reason = file.string() + ": larger than " + std::to_string(limit) + " bytes";
    return std::nullopt;
  };
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  if (size > limit) return too_large();
  std::string bytes;
  bytes.reserve(static_cast<size_t>(size));
  std::array<char, 65536> chunk;
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = file.string() + ": cannot be read: " + ErrorText(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    // A file that grows while it is read is held to the same limit.
    if (static_cast<uint64_t>(n) > limit - bytes.size()) return too_large();
    bytes.append(chunk.data(), static_cast<size_t>(n));
  }
  return bytes;
}

std::string WriteFileWhole(const fs::path& file, std::string_view bytes) {
  std::string reason;
  fs::path temp;
  const int fd = WriteTemporary(file, bytes, temp, reason);
  if (fd < 0) return reason;
  // A close can report a write the file system deferred.
  if (::close(fd) != 0) {
    reason = file.string() + ": cannot be written: " + ErrorText(errno);
    ::unlink(temp.c_str());
    return reason;
  }
  PutInPlace(temp, file, reason);
  return reason;
}

int StartFileWhole(const fs::path& file, std::string_view first_bytes, std::string& reason) {
  reason.clear();
  fs::path temp;
  Descriptor fd(WriteTemporary(file, first_bytes, temp, reason));
  if (fd.get() < 0) return -1;
  if (!PutInPlace(temp, file, reason)) return -1;
  return fd.release();
}

std::optional<FileStamp> StampOf(const fs::path& file) {
  struct stat info;
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  FileStamp stamp;
  stamp.device = static_cast<uint64_t>(info.st_dev);
  stamp.file = static_cast<uint64_t>(info.st_ino);
  stamp.size = static_cast<uint64_t>(info.st_size);
  stamp.modified_ns = int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
  return stamp;
}

int64_t FileClockNowNs() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

}  // namespace zb::platform
