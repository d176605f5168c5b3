// The installed diphone voice's files, as zelbar units and the translation
// benchmark read them.
#pragma once

#include <filesystem>
#include <string>

#include "platform/folders.h"

namespace zb::tools {

// A file of the default diphone folder, c:\qelmar\som\difones, on the data
// root; each name is matched without regard to case.
inline std::filesystem::path InstalledVoiceFile(const std::string& name) {
  std::filesystem::path folder = platform::DataRoot();
  for (const char* part : {"qelmar", "som", "difones"}) {
    folder = platform::FindEntryIgnoringCase(folder, part);
  }
  return platform::FindEntryIgnoringCase(folder, name);
}

}  // namespace zb::tools
