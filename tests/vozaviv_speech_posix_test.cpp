// vozaviv speaking through a voice object of libespeak-ng (TIPOSAPI 5), as
// Linux has them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program_runner.h"
#include "tests/vozaviv_speech_fixture.h"

namespace zb::testing {
namespace {

TEST_F(VozavivEngines, AnEspeakVoiceSpeaksThroughItsOwnStream) {
  Choose("5");
  const ProgramResult run = RunProgram("vozaviv", {"2"}, Env("run.wav"));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<std::string> heard = Log("run.wav");
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back(), kEndToneBlock);
  // Everything before the end tone is the voice's own stream, logged with
  // its name.
  size_t stream_lines = 0;
  for (const std::string& line : heard) {
    stream_lines += line.size() > 10 && line.substr(line.size() - 10) == " espeak-ng";
  }
  EXPECT_EQ(stream_lines, heard.size() - 1);
  EXPECT_GE(stream_lines, 3u);
  EXPECT_EQ(ClipboardParts().size(), 3u);
}

}  // namespace
}  // namespace zb::testing
