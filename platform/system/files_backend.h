// What the files backends of each system share with the portable part.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace zb::platform {

// Calls the test hook set by SetFileOpenedHook, if any.
void RunFileOpenedHook(const std::filesystem::path& file);

// What tells that a file has not changed since it was last seen: which file
// it is (volume and file number) and its size and modification time.
struct FileStamp {
  uint64_t device = 0;
  uint64_t file = 0;
  uint64_t size = 0;
  int64_t modified_ns = 0;  // since the system's epoch
  bool operator==(const FileStamp&) const = default;
};

// Nothing when the file cannot be looked at.
std::optional<FileStamp> StampOf(const std::filesystem::path& file);

// The time now in the modification times' clock, in nanoseconds.
int64_t FileClockNowNs();

}  // namespace zb::platform
