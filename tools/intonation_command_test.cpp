// zelbar intonation, run as a voice author runs it.
#include "tools/voice_command_fixture.h"

namespace zb::testing {
namespace {

using IntonationCommand = VoiceCommandFixture;
using Lines = std::vector<std::string>;

TEST_F(IntonationCommand, PrintsTheCodedTokens) {
  const ProgramResult r = Run("intonation", {"Olá, mundo."});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(LinesOf(r.out), (Lines{"555|", "522|Olá", "555|,", "471|mundo", "555|.", "555|"}));
}

TEST_F(IntonationCommand, FailsWithoutItsProsodyFile) {
  const ProgramResult r = Run("intonation", {"Olá"}, "outra");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace zb::testing
