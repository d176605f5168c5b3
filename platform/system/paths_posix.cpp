// Path text conversion where names on disk are UTF-8.
#include "base/text.h"
#include "platform/system/paths.h"

namespace zb::platform {

std::filesystem::path PathFromCp1252(std::string_view text) {
  return std::filesystem::path(Cp1252ToUtf8(text));
}

std::string Cp1252OfPath(const std::filesystem::path& path) {
  return Utf8ToCp1252(path.string());
}

}  // namespace zb::platform
