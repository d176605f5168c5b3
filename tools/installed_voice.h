// The diphone voice's files, as zelbar units and the translation benchmark
// read them.
#pragma once

#include <filesystem>
#include <string>

#include "base/text.h"
#include "diphone/synthesizer.h"
#include "platform/system/paths.h"

namespace zb::tools {

// A file of the diphone folder the settings name (DIRDIFONES), the one the
// synthesizer reads its rules and exceptions from, matched without regard to
// case; on an unmapped drive the name as written, which does not open.
inline std::filesystem::path InstalledVoiceFile(const std::string& name) {
  const std::string file = diphone::DiphoneFolderFileName(name);
  if (auto path = platform::ResolvePath(file)) return *path;
  return std::filesystem::path(Cp1252ToUtf8(file));
}

}  // namespace zb::tools
