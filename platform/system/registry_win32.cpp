// The system's registry, read-only: a key opened for reading, a value asked
// for its type and size first and then read.
#include <windows.h>

#include <string>

#include "platform/system/registry.h"

namespace zb::platform {

namespace {

// Registry values past this are not ours; they read as missing.
constexpr DWORD kLargestValue = DWORD{1} << 20;

bool IsText(DWORD type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

}  // namespace

std::shared_ptr<void> RegistryKey::OpenNative(RegistryRoot root, std::string_view key_path) {
  // The roots are numbered as the system numbers its predefined keys.
  const HKEY parent = reinterpret_cast<HKEY>(static_cast<uintptr_t>(static_cast<uint32_t>(root)));
  std::string path(key_path);
  while (!path.empty() && path.back() == '\\') path.pop_back();
  HKEY key = nullptr;
  if (::RegOpenKeyExA(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return nullptr;
  return std::shared_ptr<void>(key, [](void* k) { ::RegCloseKey(static_cast<HKEY>(k)); });
}

std::optional<RegistryValue> RegistryKey::NativeValue(std::string_view value_name) const {
  if (!native_) return std::nullopt;
  const HKEY key = static_cast<HKEY>(native_.get());
  const std::string name(value_name);
  // A value may change between the two calls; then it is asked again.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (::RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        size > kLargestValue) {
      return std::nullopt;
    }
    RegistryValue value;
    value.type = type;
    value.data.resize(size);
    DWORD read = size;
    const LONG status = ::RegQueryValueExA(key, name.c_str(), nullptr, &type,
                                           value.data.empty() ? nullptr : value.data.data(), &read);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) return std::nullopt;
    value.type = type;
    value.data.resize(read);
    // A text stored without its terminating zero is given one, as the files'
    // texts always have.
    if (IsText(type) && (value.data.empty() || value.data.back() != 0)) value.data.push_back(0);
    return value;
  }
  return std::nullopt;
}

}  // namespace zb::platform
