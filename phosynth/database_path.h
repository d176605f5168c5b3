// Database names as the engine passes them: Windows paths such as
// "c:\qelmar\zuvratts\br4", a path of this system, or a bare name.
#pragma once

#include <filesystem>
#include <string_view>

namespace zb::phosynth {

// A drive letter maps to a folder as the platform maps it (platform/paths.h:
// ZELBAR_DRIVE_x, C: the installation's data root and Z: the file system's
// root by default, other letters unmapped: no file); a name starting with
// "\" is on drive C:. "\" and "/" both separate, and a name that does not
// exist exactly is matched without regard to case. A bare name that is not a
// file in the current folder is looked for in the default database folder
// (c:\qelmar\zuvratts\).
std::filesystem::path ResolveDatabasePath(std::string_view name);

}  // namespace zb::phosynth
