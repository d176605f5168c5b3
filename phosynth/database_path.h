// Database names as the engine passes them: Windows paths such as
// "c:\qelmar\zuvratts\br4", a path of this system, or a bare name.
#pragma once

#include <filesystem>
#include <string_view>

namespace zb::phosynth {

// Drive C: is the installation's data root and Z: the file system's root;
// "\" and "/" both separate, and a name that does not exist exactly is
// matched without regard to case. A bare name that is not a file in the
// current folder is looked for in the default database folder
// (c:\qelmar\zuvratts\).
std::filesystem::path ResolveDatabasePath(std::string_view name);

}  // namespace zb::phosynth
