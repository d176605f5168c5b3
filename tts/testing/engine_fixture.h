// The set-up the engine's tests share: a folder of the test's own as drive
// D: and as the Windows folder, and the stand-in synthesizer as the library
// the engine loads.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/system/testing/environment.h"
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
    zb::testing::SetEnv("ZELBAR_DRIVE_D", dir_.path().string());
  }
  // The factors hold across starts, so each test gives them back.
  void TearDown() override {
    TtsFinish();
    TtsSetProsodyFactors(1.0, 1.0);
    for (const char* v : {"ZELBAR_LIBPATH", "ZELBAR_WINDIR", "ZELBAR_DRIVE_D"})
      zb::testing::UnsetEnv(v);
  }

  zb::testing::TempFolder dir_;
  FakeMbrola fake_;
};

}  // namespace zb::tts::testing
