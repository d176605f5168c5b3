// What the library backends of each system share: the parts of a
// Windows-style library name and the look at a candidate file.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace zb::platform {

// The folder part of a Windows-style name ("c:\voz\" of "c:\voz\x.dll"),
// empty for a bare name.
std::string_view LibraryFolderPart(std::string_view name);
std::string_view LibraryFilePart(std::string_view name);
bool IsRegularLibraryFile(const std::filesystem::path& file);
// Where a library of that name is looked for: the folder it names, or the
// search folders for a bare name; nothing when the named folder cannot be
// resolved.
std::optional<std::vector<std::filesystem::path>> LibraryFoldersFor(std::string_view name);

}  // namespace zb::platform
