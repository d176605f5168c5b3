// Read-only files, mappings and zeroed pages through Win32 calls.
#include <windows.h>

#include <system_error>

#include "platform/system/paths.h"
#include "platform/system/read_only_file.h"

namespace zb::platform {

namespace {

// Cuts the line end and the full stop from the system's message, so that "Access is denied.\r\n"
// becomes "Access is denied" and can stand inside a longer sentence.
std::string ErrorText(DWORD error) {
  std::string text = std::system_category().message(static_cast<int>(error));
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  return text;
}

// Handles are kept as intptr_t. INVALID_HANDLE_VALUE is -1 in that form, which is the value Close
// tests for.
HANDLE AsHandle(intptr_t value) {
  return reinterpret_cast<HANDLE>(value);
}

}  // namespace

std::optional<ReadOnlyFile> ReadOnlyFile::Open(const std::filesystem::path& file,
                                               std::string& why) {
  // A folder is refused by its attributes, before anything is opened.
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set and would pass for a folder, so it is ruled out
  // first. A missing path then goes on to CreateFileW, whose error gives the reason.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    why = "a folder";
    return std::nullopt;
  }
  // Sharing everything lets other programs write, rename or delete the file while it is open, so
  // its size can change after Open.
  const HANDLE h = ::CreateFileW(file.c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    why = ErrorText(::GetLastError());
    return std::nullopt;
  }
  // The object takes the handle before the checks below, which return without closing it
  // themselves. Its size stays 0 until they have passed.
  ReadOnlyFile opened(reinterpret_cast<intptr_t>(h), 0, Cp1252OfPath(file));
  // What was opened is checked again: a device name opens a device.
  switch (::GetFileType(h)) {
    case FILE_TYPE_DISK:
      break;
    case FILE_TYPE_PIPE:
      why = "a FIFO";
      return std::nullopt;
    case FILE_TYPE_CHAR:
      why = "a device";
      return std::nullopt;
    default:
      why = "not a regular file";
      return std::nullopt;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(h, &info)) {
    why = ErrorText(::GetLastError());
    return std::nullopt;
  }
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    why = "a folder";
    return std::nullopt;
  }
  // The size comes in two 32-bit halves: high 1 and low 5 give 4294967301. Widening before the
  // shift keeps the high half.
  opened.size_ = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  return opened;
}

void ReadOnlyFile::Close() {
  // -1 marks a closed file, so a second call closes nothing.
  if (handle_ != -1) ::CloseHandle(AsHandle(handle_));
  handle_ = -1;
}

// Reads until out is full or the file ends and returns the bytes read. An error gives nothing even
// when earlier chunks were already copied into out.
std::optional<size_t> ReadOnlyFile::ReadAt(uint64_t offset, std::span<std::byte> out) const {
  size_t done = 0;
  while (done < out.size()) {
    const size_t want = out.size() - done;
    // ReadFile counts in 32 bits, so a large request goes in chunks of at most 1 GiB: 2.5 GiB
    // takes three reads.
    const DWORD chunk = want > (1u << 30) ? (1u << 30) : static_cast<DWORD>(want);
    // Each read says where it starts, so reads do not share a position.
    OVERLAPPED at{};
    const uint64_t from = offset + done;
    at.Offset = static_cast<DWORD>(from);
    at.OffsetHigh = static_cast<DWORD>(from >> 32);
    DWORD n = 0;
    if (!::ReadFile(AsHandle(handle_), out.data() + done, chunk, &n, &at)) {
      // A read at an offset on or past the end fails with this code. It means the end here, and
      // what was read so far is returned.
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      return std::nullopt;
    }
    // Without this, a successful read of no bytes would repeat forever.
    if (n == 0) break;
    done += n;
  }
  return done;
}

std::optional<uint64_t> ReadOnlyFile::CurrentSize() const {
  LARGE_INTEGER size{};
  // Asks the system each time, unlike the size stored by Open.
  if (!::GetFileSizeEx(AsHandle(handle_), &size)) return std::nullopt;
  return static_cast<uint64_t>(size.QuadPart);
}

std::optional<FileMapping> FileMapping::Map(const ReadOnlyFile& file, size_t size,
                                            std::string& why) {
  if (size > file.Size()) {
    why = "larger than the file";
    return std::nullopt;
  }
  // To the mapping calls a size of 0 means the whole file, so an empty mapping is made without
  // them.
  if (size == 0) return FileMapping(nullptr, 0);
  const uint64_t wanted = size;
  const HANDLE section =
      ::CreateFileMappingW(AsHandle(file.native()), nullptr, PAGE_READONLY,
                           static_cast<DWORD>(wanted >> 32), static_cast<DWORD>(wanted), nullptr);
  if (!section) {
    why = ErrorText(::GetLastError());
    return std::nullopt;
  }
  // The view keeps the section alive after its handle is closed.
  void* address = ::MapViewOfFile(section, FILE_MAP_READ, 0, 0, size);
  // Fetched before CloseHandle, which may overwrite the last error.
  const DWORD error = ::GetLastError();
  ::CloseHandle(section);
  if (!address) {
    why = ErrorText(error);
    return std::nullopt;
  }
  return FileMapping(static_cast<const std::byte*>(address), size);
}

void FileMapping::Unmap() {
  // A null address is the empty mapping. Resetting the fields makes a second call do nothing.
  if (address_) ::UnmapViewOfFile(address_);
  address_ = nullptr;
  size_ = 0;
}

std::optional<ZeroedPages> ZeroedPages::Reserve(size_t bytes) {
  // VirtualAlloc refuses a size of 0, so the empty result is made here.
  if (bytes == 0) return ZeroedPages(nullptr, 0);
  // Committed pages are zero and take memory only once touched.
  void* address = ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!address) return std::nullopt;
  return ZeroedPages(static_cast<std::byte*>(address), bytes);
}

void ZeroedPages::Release() {
  // MEM_RELEASE needs a size of 0 and the address VirtualAlloc returned; it frees the whole
  // reservation.
  if (address_) ::VirtualFree(address_, 0, MEM_RELEASE);
  address_ = nullptr;
  size_ = 0;
}

}  // namespace zb::platform
