// Settings lookups where the files are read by the program itself.
#include "platform/system/profile.h"

namespace zb::platform {

std::string ReadProfileString(std::string_view section, std::string_view key,
                              std::string_view default_value, size_t size,
                              std::string_view file_name) {
  return LookupProfileString(ReadProfileText(file_name), section, key, default_value, size);
}

}  // namespace zb::platform
