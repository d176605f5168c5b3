// The moves of read_only_file.h, the same on every system.
#include "platform/system/read_only_file.h"

#include <utility>

namespace zb::platform {

// The source keeps -1, the mark for no open file, so one object alone closes the handle; its size_
// is copied and stays behind.
ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)),
      size_(other.size_),
      name_(std::move(other.name_)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  // Without this test a move onto itself would close the handle and then take back the -1 that
  // Close left.
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, -1);
    size_ = other.size_;
    name_ = std::move(other.name_);
  }
  return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
  Close();
}

FileMapping::FileMapping(FileMapping&& other) noexcept
    : address_(std::exchange(other.address_, nullptr)), size_(std::exchange(other.size_, 0)) {}

FileMapping& FileMapping::operator=(FileMapping&& other) noexcept {
  if (this != &other) {
    // Must come before the fields are overwritten, as they are the sole record of the mapping to
    // undo.
    Unmap();
    address_ = std::exchange(other.address_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

FileMapping::~FileMapping() {
  Unmap();
}

// The source ends up null and empty, so its destructor has no pages to release.
ZeroedPages::ZeroedPages(ZeroedPages&& other) noexcept
    : address_(std::exchange(other.address_, nullptr)), size_(std::exchange(other.size_, 0)) {}

ZeroedPages& ZeroedPages::operator=(ZeroedPages&& other) noexcept {
  if (this != &other) {
    Release();
    address_ = std::exchange(other.address_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

ZeroedPages::~ZeroedPages() {
  Release();
}

}  // namespace zb::platform
