// A test's folder as the Windows-style paths of the test name it. On Linux
// a drive letter is mapped to the folder (ZELBAR_DRIVE_x) and the paths
// start "D:"; on Windows drive letters are the system's own, so the paths
// start with the folder's real name ("C:\users\...\Temp\zb_1_Suite_Case").
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/system/paths.h"
#include "platform/system/testing/environment.h"

namespace zb::testing {

class DriveFolder {
 public:
  DriveFolder(char letter, const std::filesystem::path& folder) : letter_(letter) {
#if defined(_WIN32)
    root_ = platform::Cp1252OfPath(folder.lexically_normal());
    while (!root_.empty() && (root_.back() == '\\' || root_.back() == '/')) root_.pop_back();
#else
    SetEnv(Variable(), folder.string());
    root_ = std::string(1, letter) + ":";
#endif
  }
  ~DriveFolder() {
#if !defined(_WIN32)
    UnsetEnv(Variable());
#endif
  }
  // Whether drive letters are mapped to folders here (Linux), so that a test
  // can also stand for a drive's root or its current folder.
#if defined(_WIN32)
  static constexpr bool kMapsDrives = false;
#else
  static constexpr bool kMapsDrives = true;
#endif

  DriveFolder(const DriveFolder&) = delete;
  DriveFolder& operator=(const DriveFolder&) = delete;

  // "D:", or the folder's name on Windows; without a closing backslash.
  const std::string& Root() const {
    return root_;
  }
  // A path below it: rest starts with a backslash ("\som\x.wav").
  std::string operator()(std::string_view rest) const {
    return root_ + std::string(rest);
  }

 private:
  std::string Variable() const {
    return std::string("ZELBAR_DRIVE_") + letter_;
  }

  char letter_;
  std::string root_;
};

// A path of this system as the program's Windows-style paths name it: on
// Linux through drive Z:, the file system's root ("z:/tmp/x"); on Windows the
// path itself ("C:\users\...", "NUL").
inline std::string WindowsNameOf(const std::filesystem::path& path) {
#if defined(_WIN32)
  return platform::Cp1252OfPath(path);
#else
  return "z:" + path.string();
#endif
}

}  // namespace zb::testing
