// Where the voice tests find the source tree and the data root the build lays
// the shipped files into; ZELBAR_SOURCE_DIR and ZELBAR_BUILD_DIR, when set,
// point elsewhere.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace zb::voices {

inline std::filesystem::path VoiceSourceDir() {
  const char* value = std::getenv("ZELBAR_SOURCE_DIR");
  if (value != nullptr && *value != '\0') return std::filesystem::path(value) / "voices";
  return std::filesystem::path(ZELBAR_TEST_SOURCE_DIR) / "voices";
}

inline std::filesystem::path DataRootDir() {
  const char* value = std::getenv("ZELBAR_BUILD_DIR");
  if (value != nullptr && *value != '\0') return std::filesystem::path(value) / "data";
  return std::filesystem::path(ZELBAR_TEST_BUILD_DIR) / "data";
}

}  // namespace zb::voices
