// zelbar play: WAV files as ordinary tools write them are heard, and a
// format that cannot be played is named and fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {
namespace {

class PlayCommand : public ::testing::Test {
 protected:
  std::map<std::string, std::string> Env() const {
    return {{"ZELBAR_AUDIO", "record:" + (dir_ / "out.wav").string()}};
  }
  // sox writes a tone of a second in the format its options name.
  void Sox(const std::string& options, const std::string& name) const {
    const std::string command =
        "sox -q -n " + options + " " + (dir_ / name).string() + " synth 1 sine 440 vol 0.5";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // Bytes of the recording's samples (16 bits: 2 a frame per channel).
  size_t RecordedBytes() const { return ReadBytes(dir_ / "out.wav").size() - 44; }
  TempFolder dir_;
};

TEST_F(PlayCommand, EncodingsOtherThanEightAndSixteenBitPcmAreHeard) {
  struct Case {
    const char* options;
    size_t bytes;  // a second at the device, 16 bits
  };
  const Case cases[] = {
      {"-r 8000 -e u-law -c 1", 16000},
      {"-r 8000 -e a-law -c 1", 16000},
      {"-r 48000 -b 24 -c 2", 192000},
      {"-r 22050 -b 32 -e signed-integer -c 1", 44100},
      {"-r 22050 -b 32 -e floating-point -c 1", 44100},
  };
  for (const Case& c : cases) {
    Sox(c.options, "x.wav");
    const ProgramResult r = RunProgram("zelbar", {"play", (dir_ / "x.wav").string()}, Env());
    EXPECT_EQ(r.exit_code, 0) << c.options << r.err;
    EXPECT_EQ(RecordedBytes(), c.bytes) << c.options;
  }
}

TEST_F(PlayCommand, AFormatThatCannotBePlayedIsNamed) {
  Sox("-r 22050 -e ima-adpcm -c 1", "adpcm.wav");
  const ProgramResult r = RunProgram("zelbar", {"play", (dir_ / "adpcm.wav").string()}, Env());
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("IMA ADPCM, 4 bits, 1 channel, 22050 samples a second"), std::string::npos)
      << r.err;
}

TEST_F(PlayCommand, AFileNameThatIsNotUtf8IsNeverPlayedUnderAnotherName) {
  Sox("-r 16000 -b 16 -c 1", "x.wav");
  // "\xFF" is no UTF-8; read as Windows-1252 it would be "\xC3\xBF" in UTF-8.
  std::filesystem::copy_file(dir_ / "x.wav", dir_ / "x\xC3\xBF.wav");
  std::filesystem::copy_file(dir_ / "x.wav", dir_ / "x\xFF.wav");
  const ProgramResult r = RunProgram("zelbar", {"play", (dir_ / "x\xFF.wav").string()}, Env());
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("cannot be given this name"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.wav") && RecordedBytes() > 0);
  // The other name is a file of its own, and plays.
  const ProgramResult other =
      RunProgram("zelbar", {"play", (dir_ / "x\xC3\xBF.wav").string()}, Env());
  EXPECT_EQ(other.exit_code, 0) << other.err;
  EXPECT_EQ(RecordedBytes(), 32000u);
}

}  // namespace
}  // namespace zb::testing
