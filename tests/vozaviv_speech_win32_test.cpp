// vozaviv choosing a system voice on Windows (TIPOSAPI 5 and 54: SAPI 5's
// voice objects; any other but 3: SAPI 4's engine modes, which this program
// has none of). A voice that cannot start leaves every text to the built-in
// voice, as the record device hears it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program_runner.h"
#include "tests/vozaviv_speech_fixture.h"

namespace zb::testing {
namespace {

// Whether the system's voice objects start here: a voice that does speaks
// through the system's own sound output, which the record device never sees.
bool SystemVoiceObjectsStart() {
  // zelbar voices ends with 1 and says so when they cannot start.
  const ProgramResult r = RunProgram("zelbar", {"voices", "5"});
  return r.exit_code == 0 && r.err.find("cannot start") == std::string::npos;
}

TEST_F(VozavivEngines, ASystemVoiceThatCannotStartLeavesEveryTextToTheBuiltInVoice) {
  const bool objects_start = SystemVoiceObjectsStart();
  for (const char* tiposapi : {"5", "54", "1", "4"}) {
    const bool object = std::string(tiposapi) == "5" || std::string(tiposapi) == "54";
    // Under Wine no voice object starts; on a Windows with SAPI 5 voices
    // they speak themselves.
    if (object && objects_start) continue;
    Choose(tiposapi);
    const ProgramResult run = RunProgram("vozaviv", {"2"}, Env("run.wav"));
    ASSERT_EQ(run.exit_code, 0) << tiposapi << ": " << run.err;
    const std::vector<std::string> heard = Log("run.wav");
    const std::vector<std::string> parts = ClipboardParts();
    ASSERT_EQ(parts.size(), 3u) << tiposapi;

    // The same texts said alone by the built-in voice (SAPI=N).
    std::string ini = ReadBytes(BuildDir() + "/data/windows/ZELBAR.INI");
    SetIniKey(ini, "SAPI", "N");
    dir_.Write("win/ZELBAR.INI", ini);
    std::vector<std::string> expected;
    for (const std::string& text : parts) {
      const std::vector<std::string> alone = SaidAlone(text);
      ASSERT_FALSE(alone.empty()) << tiposapi << ": " << text;
      expected.insert(expected.end(), alone.begin(), alone.end());
    }
    expected.push_back(kEndToneBlock);
    EXPECT_EQ(heard, expected) << "TIPOSAPI " << tiposapi;
  }
}

}  // namespace
}  // namespace zb::testing
