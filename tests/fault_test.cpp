// Whole-program runs of vozaviv and zelbar when the platform fails them: no
// display, no sound device, data and settings folders that cannot be
// entered, a settings file cut short, a clipboard or picture file that
// cannot be written. Every run that reaches its end still shows its whole
// text and leaves it on the clipboard (ZELBAR_CLIPBOARD on the headless
// backend), exactly as an undisturbed run at the same time of day does.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {
namespace {

namespace fs = std::filesystem;

class Faults : public ::testing::Test {
 protected:
  void SetUp() override {
    // The speech settings as shipped, with the built-in voice.
    WriteSettings("");
    // The undisturbed run the others are held against.
    reference_ = RunProgram("vozaviv", {"3"}, Env());
    ASSERT_EQ(reference_.exit_code, 0) << reference_.err;
    const std::optional<std::string> clip = Clipboard();
    ASSERT_TRUE(clip);
    ASSERT_TRUE(clip->starts_with("ASSIM FALOU O VOZAVIV\r\n\r\n")) << *clip;
    reference_clipboard_ = *clip;
    fs::remove(ClipboardFile());
  }

  fs::path ClipboardFile() const { return dir_ / "clipboard.txt"; }

  // The shipped settings with the built-in voice chosen, then extra text.
  void WriteSettings(const std::string& extra) const {
    std::string ini = ReadBytes(BuildDir() + "/data/windows/ZELBAR.INI");
    SetIniKey(ini, "SAPI", "N");
    dir_.Write("windows/ZELBAR.INI", ini + "\r\n" + extra);
  }

  // The voice cannot start without its settings or its data: the message,
  // a wait for Enter (none comes) and an end that says it failed, before
  // anything is shown or copied.
  void ExpectStartupFailure(const ProgramResult& r, const std::string& what) {
    EXPECT_NE(r.exit_code, 0) << what;
    EXPECT_NE(r.out.find("Erro de inicializa\xC3\xA7\xC3\xA3o: "), std::string::npos)
        << what << ": " << r.out;
    EXPECT_EQ(r.out.find("ASSIM FALOU"), std::string::npos) << what;
    EXPECT_FALSE(Clipboard()) << what;
  }

  // The same time of day gives the same prophecies; the settings of the
  // test's own Windows folder (none) unless env says otherwise.
  std::map<std::string, std::string> Env(std::map<std::string, std::string> extra = {}) const {
    std::map<std::string, std::string> env = {{"ZELBAR_TIME", "10:30:15.250"},
                                              {"ZELBAR_CLIPBOARD", ClipboardFile().string()},
                                              {"ZELBAR_WINDIR", (dir_ / "windows").string()}};
    for (auto& [k, v] : extra) env[k] = v;
    return env;
  }

  std::optional<std::string> Clipboard() const { return ReadBytesIfAny(ClipboardFile()); }

  // A run that reached its end: exit 0, the whole text shown and on the
  // clipboard.
  void ExpectWholeRun(const ProgramResult& r, const std::string& what) {
    EXPECT_EQ(r.exit_code, 0) << what << ": " << r.err;
    EXPECT_EQ(r.out, reference_.out) << what;
    EXPECT_EQ(Clipboard(), reference_clipboard_) << what;
    fs::remove(ClipboardFile());
  }

  TempFolder dir_;
  ProgramResult reference_;
  std::string reference_clipboard_;
};

TEST_F(Faults, WithoutADisplayTheRunIsHeadless) {
  // A display named but not there: a line says so and the run goes on.
  const ProgramResult r = RunProgram(
      "vozaviv", {"3"}, Env({{"ZELBAR_VIDEO", ""}, {"DISPLAY", ":987"}, {"WAYLAND_DISPLAY", ""}}));
  ExpectWholeRun(r, "unreachable display");
  EXPECT_NE(r.err.find("no display reachable"), std::string::npos) << r.err;

  // A window demanded without a display is an error before anything is shown.
  const ProgramResult sdl =
      RunProgram("vozaviv", {"3"},
                 Env({{"ZELBAR_VIDEO", "sdl"}, {"DISPLAY", ":987"}, {"WAYLAND_DISPLAY", ""}}));
  EXPECT_EQ(sdl.exit_code, 2);
  EXPECT_NE(sdl.err.find("ZELBAR_VIDEO=sdl:"), std::string::npos) << sdl.err;
  EXPECT_EQ(sdl.out, "");
  EXPECT_FALSE(Clipboard());
}

TEST_F(Faults, WithoutASoundDeviceSoundIsOffAndTheRunGoesOn) {
  for (const char* audio : {"sdl", "record:/nonexistent-folder/out.wav", "loudspeaker"}) {
    ExpectWholeRun(RunProgram("vozaviv", {"3"},
                              Env({{"ZELBAR_AUDIO", audio}, {"SDL_AUDIODRIVER", "no-such"}})),
                   audio);
  }
  // Playing a file then says once that sound is off, and the file still
  // plays to its end on the program clock.
  const std::string wav = (dir_ / "tone.wav").string();
  const std::string command = "sox -q -n -r 11025 -b 8 -c 1 " + wav + " synth 0.3 sine 440";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* audio : {"sdl", "record:/nonexistent-folder/out.wav"}) {
    const ProgramResult r = RunProgram("zelbar", {"play", wav},
                                       {{"ZELBAR_AUDIO", audio}, {"SDL_AUDIODRIVER", "no-such"}});
    EXPECT_EQ(r.exit_code, 0) << audio << ": " << r.err;
    EXPECT_NE(r.err.find("sound is off"), std::string::npos) << audio << ": " << r.err;
  }
}

TEST_F(Faults, DataAndSettingsFoldersThatCannotBeEntered) {
  const fs::path file = dir_.Write("a-file", "not a folder");
  const fs::path locked = dir_ / "locked";
  fs::create_directories(locked);
  std::ofstream(locked / "ZELBAR.INI") << "[VIDEO]\nCORFUNDO=4\n";
  ::chmod(locked.c_str(), 0);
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
      // Entered all the same when the tests run with every right; its
      // settings name no voice.
      {"Windows folder is locked", {{"ZELBAR_WINDIR", locked.string()}}},
      {"drive C: is a file", {{"ZELBAR_DRIVE_C", file.string()}}},
  };
  for (const Case& c : cases) {
    ExpectStartupFailure(RunProgram("vozaviv", {"3"}, Env(c.env)), c.what);
  }
  // A home without a configuration folder does not matter.
  ExpectWholeRun(
      RunProgram("vozaviv", {"3"}, Env({{"HOME", file.string()}, {"XDG_CONFIG_HOME", ""}})),
      "the home has no configuration");
  ::chmod(locked.c_str(), 0755);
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

// The clipboard file and the record device's file as a FIFO or a device:
// refused with a message at once, the run whole; a clipboard file that
// cannot take its text keeps the old one.
TEST_F(Faults, OutputFilesThatAreNotFilesAreRefusedAndTheRunEndsNormally) {
  const fs::path fifo = dir_ / "out.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const fs::path& clip : {fifo, fs::path("/dev/full")}) {
    const ProgramResult r =
        RunProgram("vozaviv", {"3"}, Env({{"ZELBAR_CLIPBOARD", clip.string()}}));
    EXPECT_EQ(r.exit_code, 0) << clip << ": " << r.err;
    EXPECT_EQ(r.out, reference_.out) << clip;
    EXPECT_NE(r.err.find("ZELBAR_CLIPBOARD: cannot write " + clip.string() + ": a "),
              std::string::npos)
        << clip << ": " << r.err;
  }
  for (const fs::path& record : {fifo, fs::path("/dev/full")}) {
    const ProgramResult r =
        RunProgram("vozaviv", {"3"}, Env({{"ZELBAR_AUDIO", "record:" + record.string()}}));
    EXPECT_NE(r.err.find("cannot write " + record.string() + ": a "), std::string::npos)
        << record << ": " << r.err;
    EXPECT_NE(r.err.find("sound is off"), std::string::npos) << record << ": " << r.err;
    ExpectWholeRun(r, record.string());
  }
}

TEST_F(Faults, APictureThatCannotBeWrittenLosesNoText) {
  ExpectWholeRun(RunProgram("vozaviv", {"3"},
                            Env({{"ZELBAR_SNAPSHOT", (dir_ / "missing" / "window.png").string()}})),
                 "snapshot");
}

// What a file a reader takes can stand for without being one: a FIFO no one
// writes to, a device without end, a huge sparse file, a file whose read
// fails (a failing disk).
struct OddKind {
  const char* what;
  void (*make)(const fs::path& file);
};

const OddKind kOddKinds[] = {
    {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0) << f; }},
    {"a device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
    {"a 2 GB sparse file",
     [](const fs::path& f) {
       std::ofstream(f, std::ios::binary).put('\0');
       fs::resize_file(f, uint64_t{2} << 30);
     }},
    {"a failing read", [](const fs::path& f) { fs::create_symlink("/proc/self/mem", f); }},
};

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
