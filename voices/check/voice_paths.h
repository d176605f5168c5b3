// Where the tests find the voice: its text data in the source tree and the
// rendered files laid into the build tree's data root.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "voices/builder/voice_files.h"
#include "voices/check/test_dirs.h"

namespace zb::voices {

inline std::filesystem::path LettersDir() {
  return DataRootDir() / "qelmar/som/letras";
}
inline std::filesystem::path DiphonesDir() {
  return DataRootDir() / "qelmar/som/difones";
}

// The inventories the build renders (ZELBAR_INVENTORIES).
inline constexpr const char* kInventories[] = {"DIFONES2", "DIFRAPID"};

// The names of an inventory's index.
inline std::set<std::string> InventoryNames(const std::string& voice) {
  std::set<std::string> names;
  if (auto index = ReadFileBytes(DiphonesDir() / (voice + ".IND"))) {
    for (const auto& r : ParseIndex(*index)) names.insert(r.name);
  }
  return names;
}

// The file stems (without ".wav") of the letter folder.
inline std::set<std::string> LetterStems() {
  std::set<std::string> stems;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(LettersDir(), ec)) {
    if (entry.path().extension() == ".wav") stems.insert(entry.path().stem().string());
  }
  return stems;
}

}  // namespace zb::voices
