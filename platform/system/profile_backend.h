// What the settings lookups of each system share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zb::platform {

// The files a settings file name stands for, the winning one first.
std::vector<std::filesystem::path> ProfileFiles(std::string_view file_name);

// Settings files hold a few kilobytes; anything past 64 MiB is not one (a
// device, a sparse or runaway file) and reads as missing.
inline constexpr uint64_t kSettingsFileLimit = uint64_t{64} << 20;

// Whether a file can be a settings file: a regular file within the limit.
bool IsSettingsFile(const std::filesystem::path& file);

// What a lookup gives when no file has the key.
std::string ProfileDefault(std::string_view default_value, size_t size);

}  // namespace zb::platform
