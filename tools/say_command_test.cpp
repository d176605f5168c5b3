// zelbar say: the shipped voice speaks a text, as a program would have it
// spoken.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {
namespace {

class ZelbarSay : public ::testing::Test {
 protected:
  // The installation's own settings, the headless console and the record
  // device.
  std::map<std::string, std::string> Env(const std::string& windows_folder = "") const {
    return {{"ZELBAR_WINDIR", windows_folder.empty() ? DiphoneVoiceSettings() : windows_folder},
            {"ZELBAR_AUDIO", "record:" + (dir_ / "out.wav").string()}};
  }
  // The shipped settings with the built-in diphone voice chosen (they ship
  // with the program's own engine), in a folder of the test's.
  std::string DiphoneVoiceSettings() const {
    std::string ini = ReadBytes(BuildDir() + "/data/windows/ZELBAR.INI");
    SetIniKey(ini, "SAPI", "N");
    // The walk of the text itself: numbers from their recorded words.
    SetIniKey(ini, "LEITURA", "N");
    return dir_.Write("shipped/ZELBAR.INI", ini).parent_path().string();
  }
  std::vector<uint32_t> Blocks() const {
    std::istringstream in(ReadBytes(dir_ / "out.wav.log"));
    std::vector<uint32_t> sizes;
    uint32_t rate, bits, channels, bytes;
    while (in >> rate >> bits >> channels >> bytes) {
      EXPECT_EQ(rate, 11025u);
      EXPECT_EQ(bits, 8u);
      EXPECT_EQ(channels, 1u);
      sizes.push_back(bytes);
    }
    return sizes;
  }
  TempFolder dir_;
};

TEST_F(ZelbarSay, TheShippedVoiceSpeaksAText) {
  const ProgramResult r =
      RunProgram("zelbar", {"say", "Ol\303\241, mundo. S\303\243o 1250 reais."}, Env());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  // "Olá", the comma's name, "mundo", the dot's name, "São", the number's
  // words, "reais", the dot's name.
  const std::vector<uint32_t> blocks = Blocks();
  ASSERT_EQ(blocks.size(), 8u);
  // The dots' names are one recording, the comma's another.
  EXPECT_EQ(blocks[3], blocks[7]);
  EXPECT_NE(blocks[1], blocks[7]);
  EXPECT_EQ(*std::max_element(blocks.begin(), blocks.end()), blocks[5]);  // the number

  // Long and loud enough to be speech, not silence.
  const std::string samples = ReadBytes(dir_ / "out.wav").substr(44);
  EXPECT_GT(samples.size(), 3u * 11025);
  double energy = 0;
  for (const char c : samples) {
    const double v = (static_cast<uint8_t>(c) - 128) / 128.0;
    energy += v * v;
  }
  const double rms_db = 10 * std::log10(energy / static_cast<double>(samples.size()));
  EXPECT_GT(rms_db, -30.0);
}

TEST_F(ZelbarSay, AVoiceThatCannotStartAwaitsEnterAndSaysNothing) {
  dir_.Write("win/ZELBAR.INI", "[SINTETIZADOR]\r\nDIFONES3=NADA\r\n");
  const ProgramResult r = RunProgram("zelbar", {"say", "nada"}, Env((dir_ / "win").string()), "\n");
  // A voice that cannot start is a failure the caller can see.
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(Blocks().empty());
}

TEST_F(ZelbarSay, WithoutATextItShowsItsUsage) {
  EXPECT_EQ(RunProgram("zelbar", {"say"}, Env()).exit_code, 2);
}

}  // namespace
}  // namespace zb::testing
