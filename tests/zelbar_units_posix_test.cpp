// Runs of "zelbar units" that need Linux: file names that are not UTF-8,
// and a drive variable.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {
namespace {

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

}  // namespace
}  // namespace zb::testing
