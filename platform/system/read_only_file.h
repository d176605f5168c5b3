// A file read by offset and, when wanted, mapped into memory whole: for the
// voice database, read once and then indexed. Also zero-filled memory whose
// untouched pages cost nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace zb::platform {

class ReadOnlyFile {
 public:
  // A regular file opened for reading, never waiting on a FIFO or a device.
  // Nothing otherwise; why then says "a folder", "a FIFO", "a device", "not
  // a regular file" or the system's error.
  static std::optional<ReadOnlyFile> Open(const std::filesystem::path& file, std::string& why);

  ReadOnlyFile(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ~ReadOnlyFile();

  // The size when the file was opened.
  uint64_t Size() const { return size_; }
  // Reads into out from offset: out.size() bytes, fewer only at the end of
  // the file; nothing on a read error.
  std::optional<size_t> ReadAt(uint64_t offset, std::span<std::byte> out) const;
  // The size now; nothing when the system cannot tell.
  std::optional<uint64_t> CurrentSize() const;
  // The file's name as given, for messages.
  const std::string& name() const { return name_; }
  // The system's handle: a descriptor, or a HANDLE's value on Windows.
  intptr_t native() const { return handle_; }

 private:
  ReadOnlyFile(intptr_t handle, uint64_t size, std::string name)
      : handle_(handle), size_(size), name_(std::move(name)) {}
  void Close();

  intptr_t handle_ = -1;
  uint64_t size_ = 0;
  std::string name_;
};

// The first bytes of a file, mapped for reading; the mapping stays valid
// after the file is closed and ends with the object. Changes others make to
// the file may or may not show.
class FileMapping {
 public:
  // Maps size bytes (at most the file's size; 0 maps nothing and succeeds).
  static std::optional<FileMapping> Map(const ReadOnlyFile& file, size_t size, std::string& why);

  FileMapping(FileMapping&& other) noexcept;
  FileMapping& operator=(FileMapping&& other) noexcept;
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;
  ~FileMapping();

  std::span<const std::byte> Bytes() const { return {address_, size_}; }

 private:
  FileMapping(const std::byte* address, size_t size) : address_(address), size_(size) {}
  void Unmap();

  const std::byte* address_ = nullptr;
  size_t size_ = 0;
};

// Zero-filled memory taken from the system as pages on first touch.
class ZeroedPages {
 public:
  // Nothing when the system cannot reserve that much; 0 bytes succeeds
  // with no memory.
  static std::optional<ZeroedPages> Reserve(size_t bytes);

  ZeroedPages(ZeroedPages&& other) noexcept;
  ZeroedPages& operator=(ZeroedPages&& other) noexcept;
  ZeroedPages(const ZeroedPages&) = delete;
  ZeroedPages& operator=(const ZeroedPages&) = delete;
  ~ZeroedPages();

  std::span<std::byte> Bytes() { return {address_, size_}; }

 private:
  ZeroedPages(std::byte* address, size_t size) : address_(address), size_(size) {}
  void Release();

  std::byte* address_ = nullptr;
  size_t size_ = 0;
};

}  // namespace zb::platform
