// Test support: a temporary folder for the small voice files a test writes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/text.h"

namespace zb::tts {

class VoiceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ =
        std::filesystem::temp_directory_path() / ("zb_voice_" + std::to_string(::getpid()) + "_" +
                                                  info->test_suite_name() + "_" + info->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Writes a fixture file; the contents are given in UTF-8 and stored as
  // Windows-1252, as a voice's files are.
  std::filesystem::path Write(const std::string& name, const std::string& utf8) {
    const std::filesystem::path file = folder_ / name;
    std::ofstream(file, std::ios::binary) << Utf8ToCp1252(utf8);
    return file;
  }

  std::filesystem::path folder_;
};

}  // namespace zb::tts
