// The fixtures of vozaviv's speech runs: the shipped settings in a Windows
// folder of the test's own, the record device's block log and the clipboard.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {

inline constexpr const char* kEndToneBlock = "11025 8 1 512";

class VozavivSpeaks : public ::testing::Test {
 protected:
  VozavivSpeaks() {
    // The shipped settings with the built-in voice chosen.
    std::string ini = ReadBytes(BuildDir() + "/data/windows/ZELBAR.INI");
    SetIniKey(ini, "SAPI", "N");
    dir_.Write("win/ZELBAR.INI", ini);
  }

  std::map<std::string, std::string> Env(const std::string& record) const {
    return {{"ZELBAR_WINDIR", (dir_ / "win").string()},
            {"ZELBAR_AUDIO", "record:" + (dir_ / record).string()},
            {"ZELBAR_CLIPBOARD", (dir_ / "clipboard.txt").string()},
            {"ZELBAR_TIME", "10:30:15.250"}};
  }

  // The record device ends every line of its block log.
  std::vector<std::string> Log(const std::string& record) const {
    return LinesOf(ReadBytes(dir_ / (record + ".log")));
  }

  // The blocks zelbar say plays for one text (UTF-8) with the same settings.
  std::vector<std::string> SaidAlone(const std::string& utf8_text) {
    const ProgramResult r = RunProgram("zelbar", {"say", utf8_text}, Env("alone.wav"));
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return Log("alone.wav");
  }

  // The clipboard text split at its empty lines: the title, then each prophecy.
  std::vector<std::string> ClipboardParts() const {
    std::vector<std::string> parts;
    const std::string clip = ReadBytes(dir_ / "clipboard.txt");
    size_t start = 0;
    for (size_t end; (end = clip.find("\r\n\r\n", start)) != std::string::npos; start = end + 4) {
      parts.push_back(clip.substr(start, end - start));
    }
    EXPECT_GE(clip.size(), start + 2);
    EXPECT_EQ(clip.substr(clip.size() - 2), "\r\n");
    parts.push_back(clip.substr(start, clip.size() - 2 - start));
    return parts;
  }

  TempFolder dir_;
};

// The shipped settings as they stand choose the program's own engine
// (SAPI=S, TIPOSAPI=3): its sound is 16-bit at 16000 samples a second.
class VozavivEngines : public VozavivSpeaks {
 protected:
  void Choose(const std::string& tiposapi) {
    std::string ini = ReadBytes(BuildDir() + "/data/windows/ZELBAR.INI");
    SetIniKey(ini, "SAPI", "S");
    SetIniKey(ini, "TIPOSAPI", tiposapi);
    dir_.Write("win/ZELBAR.INI", ini);
    // The registry that names the engine's voice database lives beside it.
    dir_.Write("win/registry.txt", ReadBytes(BuildDir() + "/data/windows/registry.txt"));
  }
  // Blocks of the engine's format; the end tone stays the built-in 8-bit one.
  static size_t EngineBlocks(const std::vector<std::string>& log, const std::string& format) {
    size_t n = 0;
    for (const std::string& line : log) n += line.rfind(format, 0) == 0;
    return n;
  }
};

}  // namespace zb::testing
