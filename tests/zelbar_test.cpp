// Whole-program runs of the zelbar tool.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {
namespace {

TEST(ZelbarNumbers, PrintsTheRecordedWordsInUtf8) {
  struct Case {
    const char* n;
    const char* out;
  };
  // Octal escapes end after three digits, while \xB5 would take the "e" that follows as one more
  // hex digit. Round numbers such as 2000 keep the space after their last group's word.
  const Case cases[] = {
      {"1234", "mil e duzentos e trinta e quatro\n"},
      {"0", "zero\n"},
      {"2000", "dois mil \n"},
      {"3000000", "tres milh\303\265es \n"},
      {"999999999999999",
       "novecentos e noventa e nove trilh\303\265es novecentos e noventa e nove bilh\303\265es "
       "novecentos e noventa e nove milh\303\265es novecentos e noventa e nove mil e "
       "novecentos e noventa e nove\n"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = RunProgram("zelbar", {"numbers", c.n});
    EXPECT_EQ(r.exit_code, 0) << c.n;
    EXPECT_EQ(r.out, c.out) << c.n;
  }
  // A sign, a letter, an empty text and one more than the largest N: each is refused as bad usage,
  // with nothing on standard output.
  for (const char* bad : {"-1", "12a", "", "1000000000000000"}) {
    const ProgramResult r = RunProgram("zelbar", {"numbers", bad});
    EXPECT_EQ(r.exit_code, 2) << bad;
    EXPECT_EQ(r.out, "") << bad;
  }
}

TEST(ZelbarSetting, PrintsTheExpandedValue) {
  TempFolder dir;
  // Windows-1252 on disk, UTF-8 on the command line and the output.
  dir.Write("win/ZELBAR.INI",
            "[ZELBAR]\nPGMZELBAR=c:\\prog\n[SE\xC7\xC3O]\nDIR=@\\som\nNOME=Jo\343o\n");
  const std::map<std::string, std::string> env = {{"ZELBAR_WINDIR", (dir / "win").string()}};
  // The section is found though its bytes differ on disk and on the command line, and "dir" finds
  // DIR. PGMZELBAR supplies the folder that replaces the @.
  EXPECT_EQ(RunProgram("zelbar", {"setting", "SE\xC3\x87\xC3\x83O", "dir"}, env).out,
            "c:\\prog\\som\n");
  EXPECT_EQ(RunProgram("zelbar", {"setting", "SE\xC3\x87\xC3\x83O", "NOME"}, env).out,
            "Jo\xC3\xA3o\n");
  // A key that is not there prints an empty line, while a missing key argument is a usage error.
  EXPECT_EQ(RunProgram("zelbar", {"setting", "SE\xC3\x87\xC3\x83O", "FALTA"}, env).out, "\n");
  EXPECT_EQ(RunProgram("zelbar", {"setting", "ZELBAR"}, env).exit_code, 2);
}

// zelbar play with a 16-bit tone written here, no tool needed.
class ZelbarPlayTone : public ::testing::Test {
 protected:
  // Builds the file in memory, so that a recording can be compared with wav_ whole. There are
  // 22050 * 7 / 10 = 15435 frames, so the data takes 30870 bytes and the RIFF size is 36 more,
  // 30906.
  void SetUp() override {
    const uint32_t rate = 22050;
    const uint32_t frames = rate * 7 / 10;
    wav_ = "RIFF";
    Le(36 + frames * 2, 4);
    wav_ += "WAVEfmt ";
    Le(16, 4);
    Le(1, 2);  // PCM
    Le(1, 2);  // mono
    Le(rate, 4);
    Le(rate * 2, 4);
    Le(2, 2);
    Le(16, 2);
    wav_ += "data";
    Le(frames * 2, 4);
    for (uint32_t i = 0; i < frames; ++i) {
      // A saw tooth of about 440 Hz at half level.
      const int sample = static_cast<int>((i * 440 * 2 * 16384 / rate) % 32768) - 16384;
      // Samples run from -16384 to 16383. The cast to uint16_t keeps the two's complement bits, so
      // -16384 is 0xC000 and is written as 00 C0.
      Le(static_cast<uint16_t>(static_cast<int16_t>(sample)), 2);
    }
    dir_.Write("tone.wav", wav_);
  }
  // Appends the lowest byte first, as WAV files need: 22050 is 0x5622, and in four bytes becomes
  // 22 56 00 00.
  void Le(uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wav_ += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  ProgramResult Play(const std::string& name, const std::string& keys = "") const {
    return RunProgram("zelbar", {"play", (dir_ / name).string()},
                      {{"ZELBAR_AUDIO", "record:" + (dir_ / "out.wav").string()}}, keys);
  }
  TempFolder dir_;
  std::string wav_;
};

TEST_F(ZelbarPlayTone, TheRecordingHoldsExactlyTheFilesSamples) {
  const ProgramResult r = Play("tone.wav");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadBytes(dir_ / "out.wav"), wav_);
  EXPECT_EQ(ReadBytes(dir_ / "out.wav.log"), "22050 16 1 30870\n");
}

TEST_F(ZelbarPlayTone, AKeyStopsIt) {
  const ProgramResult r = Play("tone.wav", "x");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadBytes(dir_ / "out.wav.log"), "");
}

TEST_F(ZelbarPlayTone, AMissingOrBrokenFileFails) {
  // The first 12 bytes are RIFF, the size and WAVE, so the format chunk is missing and the data
  // chunk breaks off after its name.
  dir_.Write("broken.wav", wav_.substr(0, 12) + "data");
  for (const char* name : {"missing.wav", "broken.wav"}) {
    const ProgramResult r = Play(name);
    EXPECT_EQ(r.exit_code, 1) << name;
    EXPECT_EQ(r.out, "") << name;
    // A log that was not made and an empty one both count as nothing played.
    EXPECT_EQ(ReadBytesIfAny(dir_ / "out.wav.log").value_or(""), "") << name;
  }
}

}  // namespace
}  // namespace zb::testing
