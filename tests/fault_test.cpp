// Whole-program runs of vozaviv and zelbar when the platform fails them: no
// display, no sound device, data and settings folders that cannot be
// entered, a settings file cut short, a clipboard or picture file that
// cannot be written. Every run that reaches its end still shows its whole
// text and leaves it on the clipboard (ZELBAR_CLIPBOARD on the headless
// backend), exactly as an undisturbed run at the same time of day does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/faults_fixture.h"
#include "tests/program_runner.h"

namespace zb::testing {
namespace {

TEST_F(Faults, DataAndSettingsFoldersThatCannotBeEntered) {
  const fs::path file = dir_.Write("a-file", "not a folder");
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
  };
  // Without its settings or its voice's data the program cannot speak.
  const Case cases[] = {
      {"data root is a file", {{"ZELBAR_DATA", file.string()}}},
      {"data root is missing", {{"ZELBAR_DATA", (dir_ / "missing").string()}}},
      {"Windows folder is a file", {{"ZELBAR_WINDIR", file.string()}}},
      {"Windows folder is missing", {{"ZELBAR_WINDIR", (dir_ / "missing").string()}}},
  };
  for (const Case& c : cases) {
    ExpectStartupFailure(RunProgram("vozaviv", {"3"}, Env(c.env)), c.what);
  }
  // A home without a configuration folder does not matter.
  ExpectWholeRun(
      RunProgram("vozaviv", {"3"}, Env({{"HOME", file.string()}, {"XDG_CONFIG_HOME", ""}})),
      "the home has no configuration");
}

TEST_F(Faults, ASettingsFileCutShortOrGarbledIsReadAsFarAsItGoes) {
  const char* files[] = {
      "[VIDEO]\nTABCORES=0,1,2",  // cut in a list, no line end
      "[VIDEO",                   // cut in a section name
      "[VIDEO]\nALTURALETRA=99999\nLARGURALETRA=-7\nCORFUNDO=300\nCORLETRA=x\n",
      "[VIDEO]\nFONTE=\xFF\xFE\x01\x02\nTABCORES=,,,,,,,,,,,,,,,,,,,,,,,,\n",
      "\x00\x01\x02[VIDEO]\r\n\r\n=\r\n[]\r\n=1\r\n",
  };
  // The console's sections come last, so that the file ends where it is cut.
  for (const char* text : files) {
    WriteSettings(text);
    ExpectWholeRun(RunProgram("vozaviv", {"3"}, Env()), text);
  }
  // Empty, and then the file gone: no voice can start.
  dir_.Write("windows/ZELBAR.INI", "");
  ExpectStartupFailure(RunProgram("vozaviv", {"3"}, Env()), "empty");
  fs::remove(dir_ / "windows" / "ZELBAR.INI");
  ExpectStartupFailure(RunProgram("vozaviv", {"3"}, Env()), "gone");
}

TEST_F(Faults, AClipboardThatCannotBeWrittenIsSaidAndTheRunEndsNormally) {
  const ProgramResult r = RunProgram(
      "vozaviv", {"3"}, Env({{"ZELBAR_CLIPBOARD", (dir_ / "missing" / "clip.txt").string()}}));
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, reference_.out);
  EXPECT_NE(r.err.find("ZELBAR_CLIPBOARD: cannot write"), std::string::npos) << r.err;
}

TEST_F(Faults, APictureThatCannotBeWrittenLosesNoText) {
  ExpectWholeRun(RunProgram("vozaviv", {"3"},
                            Env({{"ZELBAR_SNAPSHOT", (dir_ / "missing" / "window.png").string()}})),
                 "snapshot");
}

// Each file the speech stack reads at a run's start, one at a time standing
// for each odd kind, in a copy of the data root with the shipped settings
// (the engine on, the diphone voice started beside it): the run never
// waits or ends in an uncaught exception; it goes as without the file (the
// diphone voice's rules and index are needed to start at all).
TEST_F(Faults, DataFilesThatAreNotFilesOrCannotBeReadEndTheRunNormally) {
  const fs::path data = dir_ / "data";
  fs::copy(BuildDir() + "/data", data, fs::copy_options::recursive);
  const char* files[] = {
      "windows/registry.txt",          "qelmar/som/difones/regras.rgr",
      "qelmar/som/difones/portug.exc", "qelmar/som/difones/DIFONES2.IND",
      "qelmar/zuvratts/portug.nrl",    "qelmar/zuvratts/portug.exc",
      "qelmar/zuvratts/portug.abr",    "qelmar/zuvratts/portug.pro",
      "qelmar/zuvratts/portug.dfn",
  };
  const auto env = Env({{"ZELBAR_DATA", data.string()},
                        {"ZELBAR_WINDIR", (data / "windows").string()},
                        {"ZELBAR_AUDIO", "null"}});
  for (const char* name : files) {
    const fs::path file = data / name;
    const fs::path kept = file.string() + ".kept";
    fs::rename(file, kept);
    const ProgramResult missing = RunProgram("vozaviv", {"3"}, env);
    EXPECT_TRUE(missing.exit_code == 0 || missing.exit_code == 255) << name << ": " << missing.err;
    for (const OddKind& kind : kOddKinds) {
      kind.make(file);
      const ProgramResult r = RunProgram("vozaviv", {"3"}, env);
      EXPECT_EQ(r.exit_code, missing.exit_code) << name << " as " << kind.what << ": " << r.err;
      EXPECT_EQ(r.out, missing.out) << name << " as " << kind.what;
      fs::remove(file);
    }
    fs::rename(kept, file);
  }
}

// The settings file of the start folder, a WAV file to play and the
// language files of zelbar wav as each odd kind: refused, with the tools'
// own exit codes.
TEST_F(Faults, SettingsSoundAndLanguageFilesThatAreNotFilesAreRefused) {
  const fs::path start = dir_ / "start";
  const fs::path empty_windows = dir_ / "no-windows";
  fs::create_directories(start);
  fs::create_directories(empty_windows);
  const fs::path language = dir_ / "language";
  fs::copy(BuildDir() + "/data/qelmar/zuvratts", language, fs::copy_options::recursive);
  for (const OddKind& kind : kOddKinds) {
    kind.make(start / "ZELBAR.INI");
    // No settings: the voice cannot start.
    ExpectStartupFailure(
        RunProgram("vozaviv", {"3"}, Env({{"ZELBAR_WINDIR", empty_windows.string()}}), "",
                   start.string()),
        std::string("ZELBAR.INI as ") + kind.what);
    fs::remove(start / "ZELBAR.INI");

    kind.make(dir_ / "som.wav");
    const ProgramResult play =
        RunProgram("zelbar", {"play", (dir_ / "som.wav").string()}, {{"ZELBAR_AUDIO", "null"}});
    EXPECT_EQ(play.exit_code, 1) << kind.what << ": " << play.err;
    fs::remove(dir_ / "som.wav");

    const ProgramResult units =
        RunProgram("zelbar", {"units", "--rules", (dir_ / "regras.rgr").string(), "casa"}, {});
    fs::remove(dir_ / "regras.rgr");
    kind.make(dir_ / "regras.rgr");
    const ProgramResult odd_units =
        RunProgram("zelbar", {"units", "--rules", (dir_ / "regras.rgr").string(), "casa"}, {});
    EXPECT_EQ(odd_units.exit_code, 0) << kind.what;
    EXPECT_EQ(odd_units.out, units.out) << kind.what;
    EXPECT_NE(odd_units.err.find("cannot open the rules file"), std::string::npos) << kind.what;
    fs::remove(dir_ / "regras.rgr");

    for (const char* extension : {"nrl", "pro"}) {
      const fs::path file = language / (std::string("portug.") + extension);
      fs::rename(file, file.string() + ".kept");
      kind.make(file);
      const ProgramResult wav = RunProgram(
          "zelbar", {"wav", "--data", language.string(), (dir_ / "frase.wav").string(), "Bom dia."},
          {{"ZELBAR_AUDIO", "null"}});
      EXPECT_EQ(wav.exit_code, 1) << extension << " as " << kind.what << ": " << wav.err;
      fs::remove(file);
      fs::rename(file.string() + ".kept", file);
    }
  }
}

}  // namespace
}  // namespace zb::testing
