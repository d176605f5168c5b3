// Files on Windows: regular files opened shared for reading, whole-file
// writes under a temporary name that replaces the file only when complete.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <array>
#include <atomic>
#include <climits>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/system/files.h"
#include "platform/system/files_backend.h"
#include "platform/system/paths.h"

namespace zb::platform {
namespace fs = std::filesystem;

namespace {

std::string ErrorText(DWORD error) {
  std::string text = std::system_category().message(static_cast<int>(error));
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  return text;
}

std::string NameOf(const fs::path& file) {
  return Cp1252OfPath(file);
}

// Closes a handle when it goes out of scope.
class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (valid()) ::CloseHandle(h_);
  }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  HANDLE get() const { return h_; }
  HANDLE release() { return std::exchange(h_, INVALID_HANDLE_VALUE); }

 private:
  HANDLE h_;
};

// What an open handle is when it is not a regular file; nullptr for one.
const char* KindOfHandle(HANDLE h) {
  switch (::GetFileType(h)) {
    case FILE_TYPE_DISK:
      break;
    case FILE_TYPE_PIPE:
      return "a FIFO";
    case FILE_TYPE_CHAR:
      return "a device";
    default:
      return "not a regular file";
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(h, &info)) return "not a regular file";
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return "a folder";
  return nullptr;
}

// Opens a regular file for reading, shared with readers, writers and
// renames. A folder is refused by its attributes before it is opened; what
// was opened is checked again (a device name opens a device).
HANDLE OpenRegularFile(const fs::path& file, std::string& reason) {
  const std::string name = NameOf(file);
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    reason = name + ": a folder, not a file";
    return INVALID_HANDLE_VALUE;
  }
  Handle h(::CreateFileW(file.c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valid()) {
    reason = name + ": " + ErrorText(::GetLastError());
    return INVALID_HANDLE_VALUE;
  }
  if (const char* kind = KindOfHandle(h.get())) {
    reason = name + ": " + kind + ", not a file";
    return INVALID_HANDLE_VALUE;
  }
  return h.release();
}

// A C runtime descriptor owning the handle, as InputFile and the appending
// callers keep; -1 (the handle closed) when none can be made.
int DescriptorOf(HANDLE h, int flags) {
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), flags | _O_BINARY);
  if (fd < 0) ::CloseHandle(h);
  return fd;
}

bool WriteAll(HANDLE h, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!::WriteFile(h, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// A temporary name beside file that no other writer of this process or
// another one picks at the same moment.
fs::path TemporaryName(const fs::path& file, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  fs::path temp = file;
  temp += L"." + std::to_wstring(::GetCurrentProcessId()) + L"." +
          std::to_wstring(counter.fetch_add(1) + attempt) + L".tmp";
  return temp;
}

// Writes bytes under a temporary name beside file and flushes them to disk;
// on success temp holds that name and the handle is answered. The handle
// lets the file be renamed while it stays open.
HANDLE WriteTemporary(const fs::path& file, std::string_view bytes, fs::path& temp,
                      std::string& reason) {
  const std::string name = NameOf(file);
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    reason = name + ": a folder, not a file";
    return INVALID_HANDLE_VALUE;
  }
  HANDLE created = INVALID_HANDLE_VALUE;
  DWORD error = 0;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    temp = TemporaryName(file, attempt);
    created = ::CreateFileW(temp.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created != INVALID_HANDLE_VALUE) break;
    error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  Handle h(created);
  if (!h.valid()) {
    reason = name + ": cannot be written: " + ErrorText(error);
    return INVALID_HANDLE_VALUE;
  }
  if (!WriteAll(h.get(), bytes) || !::FlushFileBuffers(h.get())) {
    reason = name + ": cannot be written: " + ErrorText(::GetLastError());
    ::CloseHandle(h.release());
    ::DeleteFileW(temp.c_str());
    return INVALID_HANDLE_VALUE;
  }
  return h.release();
}

bool PutInPlace(const fs::path& temp, const fs::path& file, std::string& reason) {
  if (::MoveFileExW(temp.c_str(), file.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  reason = NameOf(file) + ": cannot be written: " + ErrorText(::GetLastError());
  ::DeleteFileW(temp.c_str());
  return false;
}

// FILETIME counts 100 ns steps.
int64_t Nanoseconds(const FILETIME& t) {
  return static_cast<int64_t>((uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime) * 100;
}

}  // namespace

std::optional<FileStamp> StampOf(const fs::path& file) {
  // Opened for its attributes only, so a file open elsewhere is seen too.
  Handle h(::CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h.valid()) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(h.get(), &info)) return std::nullopt;
  FileStamp stamp;
  stamp.device = info.dwVolumeSerialNumber;
  stamp.file = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  stamp.size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  stamp.modified_ns = Nanoseconds(info.ftLastWriteTime);
  return stamp;
}

int64_t FileClockNowNs() {
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  return Nanoseconds(now);
}

std::optional<InputFile> InputFile::Open(std::string_view path) {
  const auto resolved = ResolvePath(path);
  if (!resolved) return std::nullopt;
  std::string reason;
  const HANDLE h = OpenRegularFile(*resolved, reason);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  const int fd = DescriptorOf(h, _O_RDONLY);
  if (fd < 0) return std::nullopt;
  RunFileOpenedHook(*resolved);
  return InputFile(fd);
}

InputFile::InputFile(InputFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::_close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::_close(fd_);
}

size_t InputFile::Read(std::span<uint8_t> into) {
  const HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd_));
  size_t done = 0;
  while (done < into.size()) {
    const size_t want = into.size() - done;
    const DWORD chunk = want > (1u << 30) ? (1u << 30) : static_cast<DWORD>(want);
    DWORD n = 0;
    if (!::ReadFile(h, into.data() + done, chunk, &n, nullptr) || n == 0) break;
    done += n;
  }
  return done;
}

bool InputFile::Skip(uint64_t count) {
  const HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd_));
  LARGE_INTEGER zero{};
  LARGE_INTEGER here{};
  if (!::SetFilePointerEx(h, zero, &here, FILE_CURRENT)) return false;
  return SeekTo(static_cast<uint64_t>(here.QuadPart) + count);
}

bool InputFile::SeekTo(uint64_t offset) {
  if (offset > Size()) return false;
  const HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd_));
  LARGE_INTEGER to{};
  to.QuadPart = static_cast<LONGLONG>(offset);
  return ::SetFilePointerEx(h, to, nullptr, FILE_BEGIN) != 0;
}

uint64_t InputFile::Size() const {
  const HANDLE h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd_));
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(h, &size)) return 0;
  return static_cast<uint64_t>(size.QuadPart);
}

std::optional<std::string> ReadWholeFile(const fs::path& file, uint64_t limit,
                                         std::string& reason) {
  reason.clear();
  Handle h(OpenRegularFile(file, reason));
  if (!h.valid()) return std::nullopt;
  const auto too_large = [&] {
    reason = NameOf(file) + ": larger than " + std::to_string(limit) + " bytes";
    return std::nullopt;
  };
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(h.get(), &size)) {
    reason = NameOf(file) + ": cannot be read: " + ErrorText(::GetLastError());
    return std::nullopt;
  }
  if (static_cast<uint64_t>(size.QuadPart) > limit) return too_large();
  std::string bytes;
  bytes.reserve(static_cast<size_t>(size.QuadPart));
  std::array<char, 65536> chunk;
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(h.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &n, nullptr)) {
      reason = NameOf(file) + ": cannot be read: " + ErrorText(::GetLastError());
      return std::nullopt;
    }
    if (n == 0) break;
    // A file that grows while it is read is held to the same limit.
    if (uint64_t{n} > limit - bytes.size()) return too_large();
    bytes.append(chunk.data(), n);
  }
  return bytes;
}

std::string WriteFileWhole(const fs::path& file, std::string_view bytes) {
  std::string reason;
  fs::path temp;
  HANDLE h = WriteTemporary(file, bytes, temp, reason);
  if (h == INVALID_HANDLE_VALUE) return reason;
  if (!::CloseHandle(h)) {
    reason = NameOf(file) + ": cannot be written: " + ErrorText(::GetLastError());
    ::DeleteFileW(temp.c_str());
    return reason;
  }
  PutInPlace(temp, file, reason);
  return reason;
}

int StartFileWhole(const fs::path& file, std::string_view first_bytes, std::string& reason) {
  reason.clear();
  fs::path temp;
  Handle h(WriteTemporary(file, first_bytes, temp, reason));
  if (!h.valid()) return -1;
  // The handle was opened sharing deletion, so the open file can be renamed.
  if (!PutInPlace(temp, file, reason)) return -1;
  const int fd = DescriptorOf(h.release(), 0);
  if (fd < 0) reason = NameOf(file) + ": cannot be written: no descriptor";
  return fd;
}

}  // namespace zb::platform
