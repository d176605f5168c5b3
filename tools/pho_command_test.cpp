// zelbar pho, run as a voice author runs it.
#include "tools/voice_command_fixture.h"

namespace zb::testing {
namespace {

using PhoCommand = VoiceCommandFixture;
using Lines = std::vector<std::string>;

TEST_F(PhoCommand, PrintsTimedAndPitchedLines) {
  const ProgramResult r = Run("pho", {"Olá, mundo."});
  EXPECT_EQ(r.exit_code, 0);
  // The voice lacks l-a, so a short pause goes between them. The last
  // syllable before each pause is longer: its vowel by 140 %, its
  // consonants by 120 %.
  EXPECT_EQ(LinesOf(r.out), (Lines{";",
                                   "_ 300 50 200",
                                   "",
                                   ";Olá",
                                   "o 100 50 200",
                                   "l 120",
                                   "_ 50",
                                   "a 162 80 140",
                                   "",
                                   ";,",
                                   "_ 200 50 200",
                                   ";mundo",
                                   "m 100 50 180",
                                   "w 145 80 240",
                                   "d 174",
                                   "u 203 50 120",
                                   "",
                                   ";.",
                                   "_ 100 50 200",
                                   ";",
                                   "_ 300 50 200",
                                   "",
                                   "_ 300"}));
}

TEST_F(PhoCommand, FailsWithoutTheDiphoneList) {
  // The diphone list is loaded last, after the phonemes are made, but only the final stage's list
  // is printed, so standard output stays empty.
  std::filesystem::remove(folder_ / "teste.dfn");
  const ProgramResult r = Run("pho", {"Olá"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace zb::testing
