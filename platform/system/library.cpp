// What a loaded library is on every system; loading, symbols and freeing
// are each system's own (library_posix.cpp, library_win32.cpp).
#include "platform/system/library.h"

#include <utility>

namespace zb::platform {

Library::Library(Library&& other) noexcept : handle_(other.handle_), file_(std::move(other.file_)) {
  other.handle_ = nullptr;
}

Library& Library::operator=(Library&& other) noexcept {
  if (this != &other) {
    Free();
    handle_ = other.handle_;
    file_ = std::move(other.file_);
    other.handle_ = nullptr;
  }
  return *this;
}

Library::~Library() {
  Free();
}

}  // namespace zb::platform
