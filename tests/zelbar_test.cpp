// Whole-program runs of the zelbar tool.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {
namespace {

TEST(ZelbarNumbers, PrintsTheRecordedWordsInUtf8) {
  struct Case {
    const char* n;
    const char* out;
  };
  // The blank after "dois mil" and "milhões" is part of the expected text when no lower group
  // follows. The octal escapes end after three digits, whereas a hexadecimal one would take in the
  // e of "es". Fifteen nines is the largest number accepted.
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
  // A sign, a letter, no digits, and one more than the largest number: each is refused as a bad
  // argument, with nothing on standard output.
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
  // The section name arrives as UTF-8 and must match the file's single bytes C7 C3. The key
  // matches in either case, and "@" gives way to PGMZELBAR, so "@\som" becomes "c:\prog\som".
  EXPECT_EQ(RunProgram("zelbar", {"setting", "SE\xC3\x87\xC3\x83O", "dir"}, env).out,
            "c:\\prog\\som\n");
  EXPECT_EQ(RunProgram("zelbar", {"setting", "SE\xC3\x87\xC3\x83O", "NOME"}, env).out,
            "Jo\xC3\xA3o\n");
  // A key that is not there prints an empty line, while leaving the key off the command line is a
  // usage error.
  EXPECT_EQ(RunProgram("zelbar", {"setting", "SE\xC3\x87\xC3\x83O", "FALTA"}, env).out, "\n");
  EXPECT_EQ(RunProgram("zelbar", {"setting", "ZELBAR"}, env).exit_code, 2);
}

TEST(ZelbarSetting, WithoutOneInTheWindowsFolderTheStartFoldersFileIsRead) {
  TempFolder dir;
  // The folder exists but holds no settings file, which is what sends the lookup on to the start
  // folder.
  std::filesystem::create_directories(dir / "win");
  dir.Write("prog/zelbar.ini", "[SERVFALA]\nDIR=@\\som\n");
  // Drive P: stands for the temporary folder, so the start folder dir/prog is seen as P:\prog. The
  // file has no PGMZELBAR, and "@" then takes the start folder.
  const std::map<std::string, std::string> env = {{"ZELBAR_WINDIR", (dir / "win").string()},
                                                  {"ZELBAR_DRIVE_P", dir.path().string()}};
  const ProgramResult r =
      RunProgram("zelbar", {"setting", "SERVFALA", "DIR"}, env, "", (dir / "prog").string());
  EXPECT_EQ(r.out, "P:\\prog\\som\n");  // StartDirectory is the folder zelbar started in
}

class ZelbarPlay : public ::testing::Test {
 protected:
  // Needs sox on the PATH. The assertion is fatal, so a test body does not run without its tone.
  void SetUp() override {
    const std::string command = "sox -q -n -r 22050 -b 16 -c 1 " + (dir_ / "tone.wav").string() +
                                " synth 0.7 sine 440 vol 0.5";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::map<std::string, std::string> Env() const {
    // The device writes the sound to this file and its block log to the same name with ".log"
    // added.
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
  // Guards the substr calls on the file, which throw when the start lies past the end. 44 bytes is
  // the size of a plain WAV header, so header and samples are compared apart.
  ASSERT_GT(file.size(), 44u);
  EXPECT_EQ(recorded.substr(0, 44), file.substr(0, 44));
  EXPECT_EQ(recorded.substr(44), file.substr(44));
  // One block with its rate, bits, channels and bytes: 0.7 s at 22050 samples a second is 15435
  // samples, at 2 bytes each 30870.
  EXPECT_EQ(ReadBytes(dir_ / "out.wav.log"), "22050 16 1 30870\n");
}

TEST_F(ZelbarPlay, AKeyStopsIt) {
  // The "x" is waiting on standard input before playback begins, so not even the first block is
  // logged.
  const ProgramResult r = RunProgram("zelbar", {"play", (dir_ / "tone.wav").string()}, Env(), "x");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadBytes(dir_ / "out.wav.log"), "");
}

TEST_F(ZelbarPlay, AMissingOrBrokenFileFails) {
  // It has the RIFF and WAVE marks but no format chunk, and stops before the length of its data.
  // Exit code 1 tells a file that cannot be played from the 2 of bad arguments.
  dir_.Write("broken.wav", "RIFF....WAVEdata");
  for (const char* name : {"missing.wav", "broken.wav"}) {
    const ProgramResult r = RunProgram("zelbar", {"play", (dir_ / name).string()}, Env());
    EXPECT_EQ(r.exit_code, 1) << name;
    EXPECT_EQ(r.out, "") << name;
  }
}

}  // namespace
}  // namespace zb::testing
