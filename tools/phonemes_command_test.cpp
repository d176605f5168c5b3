// zelbar phonemes, run as a voice author runs it.
#include "tools/voice_command_fixture.h"

namespace zb::testing {
namespace {

using PhonemesCommand = VoiceCommandFixture;
using Lines = std::vector<std::string>;

TEST_F(PhonemesCommand, PrintsThePhonemeLinesWithMarkersAndPauses) {
  const ProgramResult r = Run("phonemes", {"Olá, mundo."});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(LinesOf(r.out), (Lines{";555|",  "__", "",           ";522|Olá", "o",  "l", ">a", "",
                                   ";555|,", "_,", ";471|mundo", "m",        ">w", "d", "u",  "",
                                   ";555|.", "_.", ";555|",      "__",       "",   "__"}));
}

TEST_F(PhonemesCommand, AppliesTheExceptionsAndLinksWords) {
  // The exception SENHÔR is stressed on its accent; its final r links to the
  // unstressed vowel that begins the next word.
  const ProgramResult r = Run("phonemes", {"Sr. amigo"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(LinesOf(r.out), (Lines{";555|", "__", "", ";522|senhor", "s", "e", "n", ">o", "r", "",
                                   ";555|amigo", "a", "m", ">i", "g", "u", "", "__"}));
}

TEST_F(PhonemesCommand, FailsWithoutTheRulesOrTheExceptions) {
  std::filesystem::remove(folder_ / "teste.exc");
  const ProgramResult r = Run("phonemes", {"Olá"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace zb::testing
