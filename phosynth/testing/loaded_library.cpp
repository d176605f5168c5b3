/*
 * Opens a shared library by path, through the Win32 module functions on Windows and dlopen
 * elsewhere. The constructor keeps either a handle or the error text, and the destructor gives the
 * handle back, so addresses from Symbol must not be used after the object is gone. The static
 * queries need no object and leave the reference counts as they were.
 */
#include "phosynth/testing/loaded_library.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <string>

namespace zb::testing {

#if defined(_WIN32)

LoadedLibrary::LoadedLibrary(const std::filesystem::path& file)
    : handle_(::LoadLibraryW(file.c_str())) {
  if (!handle_) error_ = "LoadLibrary failed with error " + std::to_string(::GetLastError());
}

LoadedLibrary::~LoadedLibrary() {
  if (handle_) ::FreeLibrary(static_cast<HMODULE>(handle_));
}

void* LoadedLibrary::Symbol(const char* name) const {
  if (!handle_) return nullptr;
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle_), name));
}

bool LoadedLibrary::IsLoaded(const std::filesystem::path& file) {
  return ::GetModuleHandleW(file.c_str()) != nullptr;
}

std::filesystem::path LoadedLibrary::FileOf(const void* address) {
  HMODULE module = nullptr;
  // The flags look the module up by address and take no reference, so nothing has to be freed.
  if (!::GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(address), &module)) {
    return {};
  }
  std::wstring name(32768, L'\0');
  const DWORD n = ::GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
  // A result that fills the buffer means the path was cut short, which counts as not found.
  if (n == 0 || n >= name.size()) return {};
  name.resize(n);
  return std::filesystem::path(name);
}

#else

// RTLD_NOW makes unresolved symbols fail here rather than at a later call.
LoadedLibrary::LoadedLibrary(const std::filesystem::path& file)
    : handle_(::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (!handle_) error_ = ::dlerror();
}

LoadedLibrary::~LoadedLibrary() {
  if (handle_) ::dlclose(handle_);
}

void* LoadedLibrary::Symbol(const char* name) const {
  return handle_ ? ::dlsym(handle_, name) : nullptr;
}

bool LoadedLibrary::IsLoaded(const std::filesystem::path& file) {
  void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  // RTLD_NOLOAD still adds a reference when the library is loaded.
  if (handle) ::dlclose(handle);
  return handle != nullptr;
}

std::filesystem::path LoadedLibrary::FileOf(const void* address) {
  Dl_info info{};
  return ::dladdr(address, &info) && info.dli_fname ? std::filesystem::path(info.dli_fname)
                                                    : std::filesystem::path();
}

#endif

}  // namespace zb::testing
