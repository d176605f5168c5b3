// Settings whose engine meets a prosody file it cannot read: the shipped
// ZELBAR.INI and registry.txt in a settings folder of the test's, DIR
// naming a copy of the engine's language files whose portug.pro has an
// unknown phoneme "xx" among its durations. The engine then shows its
// message box at start.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {

// Writes them below folder: the language files in voice/, the settings in
// settings_folder (relative to folder; empty for folder itself).
inline void WriteSettingsWithABadProsodyFile(const TempFolder& folder,
                                             const std::string& settings_folder) {
  namespace fs = std::filesystem;
  const std::string data = BuildDir() + "/data";
  std::string ini = ReadBytes(data + "/windows/ZELBAR.INI");
  const fs::path voice = folder / "voice";
  fs::create_directories(voice);
  for (const char* ext : {".nrl", ".exc", ".abr", ".dfn"}) {
    fs::copy_file(data + "/qelmar/zuvratts/portug" + std::string(ext),
                  voice / ("portug" + std::string(ext)));
  }
  std::string prosody = ReadBytes(data + "/qelmar/zuvratts/portug.pro");
  const size_t durations = prosody.find("[DURA");
  ASSERT_NE(durations, std::string::npos);
  prosody.insert(prosody.find('\n', durations) + 1, "xx\n");
  folder.Write("voice/portug.pro", prosody);
  const size_t dir = ini.find("\nDIR=");
  ASSERT_NE(dir, std::string::npos);
  ini.insert(dir + 5, "Z:" + voice.string() + "/");
  const fs::path settings = settings_folder.empty() ? fs::path() : fs::path(settings_folder);
  folder.Write((settings / "ZELBAR.INI").string(), ini);
  fs::copy_file(data + "/windows/registry.txt", folder / (settings / "registry.txt").string());
}

}  // namespace zb::testing
