// Finding a font file for a face name through fontconfig.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zb::platform {

// The file of the face (Windows-1252 name; the comparison ignores case).
// A face that is not installed (Lucida Console on Linux), or an empty name,
// falls back to the system's monospaced face, then to DejaVu Sans Mono.
std::optional<std::string> FindFontFile(std::string_view cp1252_face);

}  // namespace zb::platform
