// Runs of "zelbar units", the unit string of a text as voice authors see it.
#include <gtest/gtest.h>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {
namespace {

TEST(ZelbarUnits, UsesTheFilesGiven) {
  TempFolder folder;
  const auto rules = folder.Write("r.rgr", "(C)=k\n(A)=a\n(S)=s\n");
  const auto exceptions = folder.Write("e.exc", "ola'=o'la\n");
  const ProgramResult r =
      RunProgram("zelbar", {"units", "--rules", rules.string(), "--exceptions", exceptions.string(),
                            "casa", "ol\xC3\xA1"});  // "olá" arrives as UTF-8
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "[k/A/s/a][ /_O/ /_'/ /_L/a]\n");
}

TEST(ZelbarUnits, FileNamesAreOpenedByteForByte) {
  TempFolder folder;
  // "\xFF" is no UTF-8; read as Windows-1252 it would be "\xC3\xBF" in UTF-8.
  const auto rules = folder.Write("r\xFF.rgr", "(C)=k\n(A)=a\n(S)=s\n");
  folder.Write("r\xC3\xBF.rgr", "(A)=a\n");
  const auto exceptions = folder.Write("e\xFF.exc", "casa=ola\n");
  folder.Write("e\xC3\xBF.exc", "");
  // The same files under plain names, and the others' output.
  folder.Write("r.rgr", "(C)=k\n(A)=a\n(S)=s\n");
  folder.Write("e.exc", "casa=ola\n");
  const std::string others =
      RunProgram("zelbar", {"units", "--rules", (folder / "r\xC3\xBF.rgr").string(), "--exceptions",
                            (folder / "e\xC3\xBF.exc").string(), "casa"})
          .out;
  const ProgramResult r = RunProgram(
      "zelbar", {"units", "--rules", rules.string(), "--exceptions", exceptions.string(), "casa"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, RunProgram("zelbar", {"units", "--rules", (folder / "r.rgr").string(),
                                         "--exceptions", (folder / "e.exc").string(), "casa"})
                       .out);
  EXPECT_NE(r.out, others);
}

TEST(ZelbarUnits, DefaultsToTheInstalledVoice) {
  TempFolder data;
  std::filesystem::create_directories(data.path() / "qelmar/som/difones");
  data.Write("qelmar/som/difones/regras.rgr", "(A)=a\n");
  data.Write("qelmar/som/difones/portug.exc", "sim=nao\n");
  const ProgramResult r =
      RunProgram("zelbar", {"units", "sim casa"}, {{"ZELBAR_DATA", data.path().string()}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "[ /_N/a/ /_O][ /_C/A/ /_S/a]\n");
}

TEST(ZelbarUnits, MissingFilesLeaveTheDefaults) {
  TempFolder data;
  const ProgramResult r =
      RunProgram("zelbar", {"units", "casa,", "bcd"}, {{"ZELBAR_DATA", data.path().string()}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "[ /_C/ /_A/ /_S/ /_A][ /_,][ /_b][ /_c][ /_d]\n");
}

TEST(ZelbarUnits, ReadsTheDiphoneFolderTheSettingsName) {
  TempFolder folder;
  // The installed voice's folder, which the settings do not name.
  folder.Write("data/qelmar/som/difones/regras.rgr", "(A)=a\n");
  folder.Write("data/qelmar/som/difones/portug.exc", "sim=nao\n");
  folder.Write("d/Outra Voz/REGRAS.RGR", "(C)=k\n(A)=a\n(S)=s\n");
  folder.Write("d/Outra Voz/portug.exc", "sim=si'\n");
  folder.Write("win/ZELBAR.INI", "[TRADUTOR]\nDIRDIFONES=d:\\outra voz\n");
  const std::map<std::string, std::string> env = {{"ZELBAR_DATA", (folder / "data").string()},
                                                  {"ZELBAR_WINDIR", (folder / "win").string()},
                                                  {"ZELBAR_DRIVE_D", (folder / "d").string()}};
  const ProgramResult r = RunProgram("zelbar", {"units", "sim casa"}, env);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "[s/ /_I/ /_'][k/A/s/a]\n");
  // The options still name other files.
  const auto rules = folder.Write("r.rgr", "(A)=a\n");
  const ProgramResult given =
      RunProgram("zelbar", {"units", "--rules", rules.string(), "casa"}, env);
  EXPECT_EQ(given.out, "[ /_C/A/ /_S/a]\n");
  // A folder on a drive that is not mapped has no files.
  folder.Write("win/ZELBAR.INI", "[TRADUTOR]\nDIRDIFONES=q:\\voz\n");
  const ProgramResult unmapped = RunProgram("zelbar", {"units", "casa"}, env);
  EXPECT_EQ(unmapped.exit_code, 0);
  EXPECT_EQ(unmapped.out, "[ /_C/ /_A/ /_S/ /_A]\n");
  EXPECT_NE(unmapped.err.find("cannot open the rules file"), std::string::npos) << unmapped.err;
}

TEST(ZelbarUnits, UsageErrors) {
  EXPECT_EQ(RunProgram("zelbar", {"units"}).exit_code, 2);
  EXPECT_EQ(RunProgram("zelbar", {"units", "--rules"}).exit_code, 2);
  // After "--" an option name is text.
  TempFolder data;
  const ProgramResult r =
      RunProgram("zelbar", {"units", "--", "--rules"}, {{"ZELBAR_DATA", data.path().string()}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "[ /_-][ /_-][ /_R/ /_U/ /_L/ /_E/ /_S]\n");
}

}  // namespace
}  // namespace zb::testing
