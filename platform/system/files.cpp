#include "platform/system/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "platform/system/paths.h"

namespace zb::platform {
namespace fs = std::filesystem;

namespace {

std::function<void(const fs::path&)>& FileOpenedHook() {
  static std::function<void(const fs::path&)> hook;
  return hook;
}

}  // namespace

void SetFileOpenedHook(std::function<void(const fs::path&)> hook) {
  FileOpenedHook() = std::move(hook);
}

std::optional<InputFile> InputFile::Open(std::string_view path) {
  const auto resolved = ResolvePath(path);
  if (!resolved) return std::nullopt;
  const int fd = ::open(resolved->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  if (FileOpenedHook()) FileOpenedHook()(*resolved);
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

bool FileExists(std::string_view path) {
  const auto resolved = ResolvePath(path);
  std::error_code ec;
  return resolved && fs::is_regular_file(*resolved, ec);
}

bool FolderExists(std::string_view path) {
  const auto resolved = ResolvePath(path);
  std::error_code ec;
  return resolved && fs::is_directory(*resolved, ec);
}

std::optional<uint64_t> FileSize(std::string_view path) {
  const auto resolved = ResolvePath(path);
  std::error_code ec;
  if (!resolved || !fs::is_regular_file(*resolved, ec)) return std::nullopt;
  const auto size = fs::file_size(*resolved, ec);
  if (ec) return std::nullopt;
  return size;
}

}  // namespace zb::platform
