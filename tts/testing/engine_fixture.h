// The set-up the engine's tests share: a folder of the test's own as drive
// D: and as the Windows folder, and the stand-in synthesizer as the library
// the engine loads.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/wave_out.h"
#include "platform/system/testing/environment.h"
#include "sound/wav_player.h"
#include "tests/drive_folder.h"
#include "tests/temp_folder.h"
#include "tts/engine.h"
#include "tts/testing/fake_mbrola_control.h"

namespace zb::tts::testing {

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    zb::testing::SetEnv("ZELBAR_LIBPATH", kFakeMbrolaFolder.string());
    // A Windows folder of the test's own: its registry, no user settings.
    std::filesystem::create_directories(dir_ / "windows");
    zb::testing::SetEnv("ZELBAR_WINDIR", (dir_ / "windows").string());
    drive_D_.emplace('D', dir_.path());
  }
  // The factors hold across starts, so each test gives them back.
  void TearDown() override {
    TtsFinish();
    TtsSetProsodyFactors(1.0, 1.0);
    StopWave();
    // The recording is closed before its folder goes (Windows keeps a
    // folder that holds an open file).
    platform::SelectAudioBackend("null");

    for (const char* v : {"ZELBAR_LIBPATH", "ZELBAR_WINDIR"}) zb::testing::UnsetEnv(v);
    drive_D_.reset();
  }

  // A path on drive D: ("\\voz\\br4").
  std::string D(std::string_view rest) const { return (*drive_D_)(rest); }

  zb::testing::TempFolder dir_;
  std::optional<zb::testing::DriveFolder> drive_D_;
  FakeMbrola fake_;
};

}  // namespace zb::tts::testing
