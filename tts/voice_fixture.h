// Test support: a temporary folder for the small voice files a test writes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/text.h"
#include "tests/temp_folder.h"

namespace zb::tts {

class VoiceFixture : public ::testing::Test {
 protected:
  // Writes a fixture file; the contents are given in UTF-8 and stored as
  // Windows-1252, as a voice's files are.
  std::filesystem::path Write(const std::string& name, const std::string& utf8) {
    return folder_.Write(name, Utf8ToCp1252(utf8));
  }

  zb::testing::TempFolder folder_;
};

}  // namespace zb::tts
