// Runs of "zelbar units", the unit string of a text as voice authors see it.
#include <gtest/gtest.h>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {
namespace {

TEST(ZelbarUnits, UsesTheFilesGiven) {
  TempFolder folder;
  const auto rules = folder.Write("r.rgr", "(C)=k\n(A)=a\n(S)=s\n");
  // The accented á is written a' in this file, so "olá" finds the entry and is replaced by "o'la".
  const auto exceptions = folder.Write("e.exc", "ola'=o'la\n");
  const ProgramResult r =
      RunProgram("zelbar", {"units", "--rules", rules.string(), "--exceptions", exceptions.string(),
                            "casa", "ol\xC3\xA1"});  // "olá" arrives as UTF-8
  EXPECT_EQ(r.exit_code, 0);
  // One bracket for each word, its units parted by slashes. C, S and A follow the rules; O, the
  // apostrophe and L have none and each come out as a blank and an underscored unit.
  EXPECT_EQ(r.out, "[k/A/s/a][ /_O/ /_'/ /_L/a]\n");
}

TEST(ZelbarUnits, DefaultsToTheInstalledVoice) {
  TempFolder data;
  // With no options the two files are looked up by fixed names in this folder below ZELBAR_DATA.
  std::filesystem::create_directories(data.path() / "qelmar/som/difones");
  data.Write("qelmar/som/difones/regras.rgr", "(A)=a\n");
  data.Write("qelmar/som/difones/portug.exc", "sim=nao\n");
  const ProgramResult r =
      RunProgram("zelbar", {"units", "sim casa"}, {{"ZELBAR_DATA", data.path().string()}});
  EXPECT_EQ(r.exit_code, 0);
  // The exception turns sim into nao, whose a alone has a rule. One argument of two words gives
  // two brackets.
  EXPECT_EQ(r.out, "[ /_N/a/ /_O][ /_C/A/ /_S/a]\n");
}

TEST(ZelbarUnits, MissingFilesLeaveTheDefaults) {
  TempFolder data;
  const ProgramResult r =
      RunProgram("zelbar", {"units", "casa,", "bcd"}, {{"ZELBAR_DATA", data.path().string()}});
  EXPECT_EQ(r.exit_code, 0);
  // Missing files are no error: each letter falls back to its default units. The comma gets its
  // own bracket, and bcd, which has no vowel, is split into single letters.
  EXPECT_EQ(r.out, "[ /_C/ /_A/ /_S/ /_A][ /_,][ /_b][ /_c][ /_d]\n");
}

TEST(ZelbarUnits, UsageErrors) {
  EXPECT_EQ(RunProgram("zelbar", {"units"}).exit_code, 2);
  EXPECT_EQ(RunProgram("zelbar", {"units", "--rules"}).exit_code, 2);
  // After "--" an option name is text.
  TempFolder data;
  // The empty data folder keeps an installed voice from changing the result.
  const ProgramResult r =
      RunProgram("zelbar", {"units", "--", "--rules"}, {{"ZELBAR_DATA", data.path().string()}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "[ /_-][ /_-][ /_R/ /_U/ /_L/ /_E/ /_S]\n");
}

}  // namespace
}  // namespace zb::testing
