// The set-up the engine's tests share: a folder of the test's own as drive
// D: and as the Windows folder, and the stand-in synthesizer as the library
// the engine loads.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/temp_folder.h"
#include "tts/engine.h"
#include "tts/testing/fake_mbrola_control.h"

namespace zb::tts::testing {

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ZELBAR_LIBPATH", kFakeMbrolaFolder.c_str(), 1);
    // A Windows folder of the test's own: its registry, no user settings.
    std::filesystem::create_directories(dir_ / "windows");
    setenv("ZELBAR_WINDIR", (dir_ / "windows").c_str(), 1);
    setenv("ZELBAR_DRIVE_D", dir_.path().c_str(), 1);
  }
  // The factors hold across starts, so each test gives them back.
  void TearDown() override {
    TtsFinish();
    TtsSetProsodyFactors(1.0, 1.0);
    for (const char* v : {"ZELBAR_LIBPATH", "ZELBAR_WINDIR", "ZELBAR_DRIVE_D"}) unsetenv(v);
  }

  zb::testing::TempFolder dir_;
  FakeMbrola fake_;
};

}  // namespace zb::tts::testing
