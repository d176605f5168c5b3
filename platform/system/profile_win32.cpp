// Settings lookups through the system's own private-profile reading, one
// call per layer file, by its full path.
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/system/profile_backend.h"

namespace zb::platform {
namespace {

// Given as the default, it tells "key absent" from any value a file can
// hold: a settings line cannot carry these control bytes back.
constexpr char kAbsent[] = "\x01\x02zelbar-absent\x03";

// Values past this are cut here: no settings value comes near it.
constexpr size_t kLargestValue = size_t{1} << 20;

}  // namespace

std::string ReadProfileString(std::string_view section, std::string_view key,
                              std::string_view default_value, size_t size,
                              std::string_view file_name) {
  if (size == 0) return {};
  const std::string section_text(section);
  const std::string key_text(key);
  const size_t capacity = std::clamp(size, sizeof kAbsent, kLargestValue);
  std::string buffer(capacity, '\0');
  for (const auto& file : ProfileFiles(file_name)) {
    // The system reads the whole file into memory: only a settings file of
    // a sensible size is given to it, anything else reads as missing.
    if (!IsSettingsFile(file)) continue;
    const std::string path = Cp1252OfPath(file);
    const DWORD n =
        ::GetPrivateProfileStringA(section_text.c_str(), key_text.c_str(), kAbsent, buffer.data(),
                                   static_cast<DWORD>(capacity), path.c_str());
    const std::string_view value(buffer.data(), n);
    if (value == kAbsent) continue;
    return std::string(value.substr(0, size - 1));
  }
  return ProfileDefault(default_value, size);
}

}  // namespace zb::platform
