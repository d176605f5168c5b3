// Where the registry is only its files: no system keys.
#include "platform/system/registry.h"

namespace zb::platform {

std::shared_ptr<void> RegistryKey::OpenNative(RegistryRoot, std::string_view) {
  return nullptr;
}

std::optional<RegistryValue> RegistryKey::NativeValue(std::string_view) const {
  return std::nullopt;
}

}  // namespace zb::platform
