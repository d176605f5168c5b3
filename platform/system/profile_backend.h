// What the settings lookups of each system share.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zb::platform {

// The files a settings file name stands for, the winning one first.
std::vector<std::filesystem::path> ProfileFiles(std::string_view file_name);

// What a lookup gives when no file has the key.
std::string ProfileDefault(std::string_view default_value, size_t size);

}  // namespace zb::platform
