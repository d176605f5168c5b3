// zelbar voices, as a user runs it to choose a voice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system_voices/testing/private_speech_dispatcher.h"
#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {
namespace {

class VoicesCommand : public ::testing::Test {
 protected:
  std::map<std::string, std::string> Env(const std::string& speechd) const {
    // Tests pass a path in the temporary folder where no socket is ever made, so a daemon already
    // running on the machine cannot change the result.
    return {{"SPEECHD_ADDRESS", "unix_socket:" + speechd}};
  }
  TempFolder dir_;
};

TEST_F(VoicesCommand, ListsEspeakNgsVoicesBrazilianPortugueseFirst) {
  // Success with a dead socket shows that this list does not depend on speech-dispatcher.
  const ProgramResult r = RunProgram("zelbar", {"voices", "5"}, Env((dir_ / "none").string()));
  EXPECT_EQ(r.exit_code, 0);
  const auto lines = LinesOf(r.out);
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[0], "TIPOSAPI 5 and 54 (espeak-ng):");
  EXPECT_EQ(lines[1], "1\tPortuguese (Brazil)\tpt-br");
  EXPECT_EQ(lines[2].substr(0, 2), "2\t");
  // 5 and 54 take the same route, so the whole output must match, heading included.
  EXPECT_EQ(RunProgram("zelbar", {"voices", "54"}, Env((dir_ / "none").string())).out, r.out);
}

TEST_F(VoicesCommand, ListsBothWithTheServicesVoicesWhenItRuns) {
  if (PrivateSpeechDispatcher::Program().empty()) {
    GTEST_SKIP() << "speech-dispatcher is not installed: no daemon to list";
  }
  PrivateSpeechDispatcher daemon(dir_);
  ASSERT_EQ(daemon.Why(), "");
  // Env() would replace the private daemon's address, hence the empty map.
  const ProgramResult r = RunProgram("zelbar", {"voices"}, {});  // SPEECHD_ADDRESS is set
  EXPECT_EQ(r.exit_code, 0);
  const auto lines = LinesOf(r.out);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "TIPOSAPI 5 and 54 (espeak-ng):");
  // The daemon offers a single voice, so the second heading is the last line but one.
  EXPECT_EQ(lines[lines.size() - 2], "any other TIPOSAPI but 3 (speech-dispatcher):");
  EXPECT_EQ(lines.back(), "1\tdummy: dummy\ten");
  EXPECT_EQ(RunProgram("zelbar", {"voices", "4"}, {}).out,
            "any other TIPOSAPI but 3 (speech-dispatcher):\n1\tdummy: dummy\ten\n");
}

TEST_F(VoicesCommand, SaysWhenTheServiceCannotBeReached) {
  const ProgramResult r = RunProgram("zelbar", {"voices", "7"}, Env((dir_ / "none").string()));
  EXPECT_EQ(r.exit_code, 1);
  // The heading is printed before the voices are asked for, so it stays on standard output even
  // when the run fails.
  EXPECT_EQ(r.out, "any other TIPOSAPI but 3 (speech-dispatcher):\n");
  EXPECT_NE(r.err.find("speech-dispatcher cannot be reached"), std::string::npos);
}

TEST_F(VoicesCommand, BadArguments) {
  // 3 is a number but names the program's own voice, "x" is no number, and two arguments are one
  // too many; each is refused before a voice is looked up.
  EXPECT_EQ(RunProgram("zelbar", {"voices", "3"}).exit_code, 2);
  EXPECT_EQ(RunProgram("zelbar", {"voices", "x"}).exit_code, 2);
  EXPECT_EQ(RunProgram("zelbar", {"voices", "5", "4"}).exit_code, 2);
}

}  // namespace
}  // namespace zb::testing
