// What the path resolution of each system provides to the shared part.
#pragma once

#include <filesystem>
#include <vector>

namespace zb::platform {

// The folders a drive letter stands for, tried in order; empty when the
// drive is not mapped. The first is DriveFolder's.
std::vector<std::filesystem::path> DriveFolders(char drive);

// Whether two path elements name the same entry on this system.
bool SameEntryName(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace zb::platform
