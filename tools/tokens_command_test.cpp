// zelbar tokens, run as a voice author runs it.
#include "tools/voice_command_fixture.h"

namespace zb::testing {
namespace {

using TokensCommand = VoiceCommandFixture;
using Lines = std::vector<std::string>;

// The class in brackets is SB for mundo because the fixture's CHAVES section lists it; unlisted
// words get XX.
TEST_F(TokensCommand, PrintsTheTokensOfTheNormalisedText) {
  const ProgramResult r = Run("tokens", {"Olá, mundo."});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(LinesOf(r.out), (Lines{"[--]", "[XX]Olá", "[,,],", "[SB]mundo", "[..].", "[--]"}));
  // Numbers and abbreviations are written out first.
  EXPECT_EQ(LinesOf(Run("tokens", {"Sr.", "Silva", "2"}).out),
            (Lines{"[--]", "[XX]senhor", "[XX]Silva", "[XX]dois"}));
}

// The token stage returns before the rules and diphones are opened, but the prosody file is loaded
// just before the text is cut.
TEST_F(TokensCommand, NeedsTheProsodyFileOnly) {
  std::filesystem::remove(folder_ / "teste.nrl");
  std::filesystem::remove(folder_ / "teste.dfn");
  EXPECT_EQ(Run("tokens", {"Fim..."}).out, "[--]\n[XX]Fim\n[.-].\n[--]\n");
  std::filesystem::remove(folder_ / "teste.pro");
  const ProgramResult r = Run("tokens", {"Fim"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
}

// Run puts its own --data and --base first, so the empty list fails for want of a text and the
// trailing --base for want of a value.
TEST_F(TokensCommand, BadArguments) {
  EXPECT_EQ(Run("tokens", {}).exit_code, 2);
  const ProgramResult r = Run("tokens", {"--base"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace zb::testing
