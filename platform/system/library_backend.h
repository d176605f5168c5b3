// What the library backends of each system share: the parts of a
// Windows-style library name and the look at a candidate file.
#pragma once

#include <filesystem>
#include <string_view>

namespace zb::platform {

// The folder part of a Windows-style name ("c:\voz\" of "c:\voz\x.dll"),
// empty for a bare name.
std::string_view LibraryFolderPart(std::string_view name);
std::string_view LibraryFilePart(std::string_view name);
bool IsRegularLibraryFile(const std::filesystem::path& file);

}  // namespace zb::platform
