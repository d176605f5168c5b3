// Whole-program fault runs that need what only Linux has: a display that is
// not there, the sdl backends, folders without rights, drive variables,
// FIFOs and devices as output files, and sox to write a tone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/faults_fixture.h"
#include "tests/program_runner.h"

namespace zb::testing {
namespace {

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

// A folder without rights, and a drive mapped to a file.
TEST_F(Faults, LockedFoldersAndDrivesThatAreFilesCannotBeEntered) {
  const fs::path file = dir_.Write("a-file", "not a folder");
  const fs::path locked = dir_ / "locked";
  fs::create_directories(locked);
  std::ofstream(locked / "ZELBAR.INI") << "[VIDEO]\nCORFUNDO=4\n";
  ::chmod(locked.c_str(), 0);
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
  };
  const Case cases[] = {
      // Entered all the same when the tests run with every right; its
      // settings name no voice.
      {"Windows folder is locked", {{"ZELBAR_WINDIR", locked.string()}}},
      {"drive C: is a file", {{"ZELBAR_DRIVE_C", file.string()}}},
  };
  for (const Case& c : cases) {
    ExpectStartupFailure(RunProgram("vozaviv", {"3"}, Env(c.env)), c.what);
  }
  ::chmod(locked.c_str(), 0755);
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

}  // namespace
}  // namespace zb::testing
