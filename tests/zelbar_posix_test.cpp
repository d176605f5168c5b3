// Whole-program runs of the zelbar tool that need Linux: a drive variable,
// and sox to write the tones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {
namespace {

// ZELBAR_WINDIR names a folder with no settings file, so the one in prog is used. Its @ becomes
// the start folder, and since drive P is mapped to the temporary folder, that folder is written
// P:\prog.
TEST(ZelbarSetting, WithoutOneInTheWindowsFolderTheStartFoldersFileIsRead) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "win");
  dir.Write("prog/zelbar.ini", "[SERVFALA]\nDIR=@\\som\n");
  const std::map<std::string, std::string> env = {{"ZELBAR_WINDIR", (dir / "win").string()},
                                                  {"ZELBAR_DRIVE_P", dir.path().string()}};
  const ProgramResult r =
      RunProgram("zelbar", {"setting", "SERVFALA", "DIR"}, env, "", (dir / "prog").string());
  EXPECT_EQ(r.out, "P:\\prog\\som\n");  // StartDirectory is the folder zelbar started in
}

class ZelbarPlay : public ::testing::Test {
 protected:
  // Makes 0.7 seconds of a mono 16-bit tone at 22050 Hz. A failed ASSERT in SetUp keeps the test's
  // body from running, so no test plays a missing tone.
  void SetUp() override {
    const std::string command = "sox -q -n -r 22050 -b 16 -c 1 " + (dir_ / "tone.wav").string() +
                                " synth 0.7 sine 440 vol 0.5";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::map<std::string, std::string> Env() const {
    return {{"ZELBAR_AUDIO", "record:" + (dir_ / "out.wav").string()}};
  }
  TempFolder dir_;
};

TEST_F(ZelbarPlay, TheRecordingHoldsExactlyTheFilesSamples) {
  const ProgramResult r = RunProgram("zelbar", {"play", (dir_ / "tone.wav").string()}, Env());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  const std::string file = ReadBytes(dir_ / "tone.wav");
  const std::string recorded = ReadBytes(dir_ / "out.wav");
  ASSERT_GT(file.size(), 44u);
  EXPECT_EQ(recorded.substr(0, 44), file.substr(0, 44));
  EXPECT_EQ(recorded.substr(44), file.substr(44));
  // The log gives rate, bits, channels and bytes of sound: 0.7 * 22050 is 15435 samples, and two
  // bytes each make 30870.
  EXPECT_EQ(ReadBytes(dir_ / "out.wav.log"), "22050 16 1 30870\n");
}

// The "x" is the program's input. A stopped run still succeeds, but its log stays empty where a
// full one has a line.
TEST_F(ZelbarPlay, AKeyStopsIt) {
  const ProgramResult r = RunProgram("zelbar", {"play", (dir_ / "tone.wav").string()}, Env(), "x");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadBytes(dir_ / "out.wav.log"), "");
}

TEST_F(ZelbarPlay, AMissingOrBrokenFileFails) {
  // The marks of a WAV file are there, but no format chunk, and the data chunk has no size.
  dir_.Write("broken.wav", "RIFF....WAVEdata");
  for (const char* name : {"missing.wav", "broken.wav"}) {
    const ProgramResult r = RunProgram("zelbar", {"play", (dir_ / name).string()}, Env());
    EXPECT_EQ(r.exit_code, 1) << name;
    EXPECT_EQ(r.out, "") << name;
  }
}

}  // namespace
}  // namespace zb::testing
