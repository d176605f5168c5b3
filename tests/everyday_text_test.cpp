// Everyday text through the speech service as shipped: line ends and tabs
// are word boundaries, and a paragraph of 20,000 characters is heard to its
// end, with the built-in diphone voice and with the program's own engine,
// the reading layer on and off. What was heard is read back from the record
// device.
#include <gtest/gtest.h>

#include <string>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {
namespace {

class EverydayTextSpoken : public ::testing::Test {
 protected:
  // The shipped settings with the voice (SAPI S: the engine, N: the diphone
  // voice) and the reading layer as given.
  void Use(const char* sapi, const char* reading) {
    std::string ini = ReadBytes(BuildDir() + "/data/windows/ZELBAR.INI");
    SetIniKey(ini, "SAPI", sapi);
    SetIniKey(ini, "LEITURA", reading);
    dir_.Write("win/ZELBAR.INI", ini);
    dir_.Write("win/registry.txt", ReadBytes(BuildDir() + "/data/windows/registry.txt"));
  }

  // The samples zelbar say recorded for a text (UTF-8).
  std::string Heard(const std::string& text) {
    const auto record = dir_ / ("said" + std::to_string(++runs_) + ".wav");
    const ProgramResult r = RunProgram("zelbar", {"say", text},
                                       {{"ZELBAR_WINDIR", (dir_ / "win").string()},
                                        {"ZELBAR_AUDIO", "record:" + record.string()}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string wav = ReadBytes(record);
    return wav.size() > 44 ? wav.substr(44) : "";
  }

  TempFolder dir_;
  int runs_ = 0;
};

TEST_F(EverydayTextSpoken, TheEngineHearsALineEndOrATabAsABlank) {
  for (const char* reading : {"N", "S"}) {
    Use("S", reading);
    const std::string blanks = Heard("Era uma vez uma casa");
    ASSERT_FALSE(blanks.empty()) << reading;
    EXPECT_EQ(Heard("Era uma vez\numa casa"), blanks) << reading;
    EXPECT_EQ(Heard("Era uma vez\r\numa\tcasa"), blanks) << reading;
    // Glued, the words sound otherwise.
    EXPECT_NE(Heard("Era uma vezuma casa"), blanks) << reading;
  }
}

TEST_F(EverydayTextSpoken, TheDiphoneVoiceHearsLineEndsWithoutClicks) {
  for (const char* reading : {"N", "S"}) {
    Use("N", reading);
    std::string lines;
    for (int i = 0; i < 8; ++i) lines += "Era uma vez\n";
    const std::string heard = Heard(lines);
    // No click (a block of 256 bytes) for the line ends from the fifth on,
    // and every line heard.
    for (const std::string& block :
         LinesOf(ReadBytes(dir_ / ("said" + std::to_string(runs_) + ".wav.log")))) {
      EXPECT_NE(block, "11025 8 1 256") << reading;
    }
    EXPECT_GT(heard.size(), 7 * Heard("Era uma vez").size()) << reading;
  }
}

TEST_F(EverydayTextSpoken, AParagraphOfTwentyThousandCharactersIsHeardToItsEnd) {
  // 1,667 times "casa bonita ": one run of letters and blanks of 20,004
  // characters, far past the diphone translator's 999 at a time.
  std::string paragraph;
  while (paragraph.size() < 20000) paragraph += "casa bonita ";
  std::string thousand;
  while (thousand.size() < 996) thousand += "casa bonita ";
  for (const char* sapi : {"N", "S"}) {
    for (const char* reading : {"N", "S"}) {
      Use(sapi, reading);
      const size_t whole = Heard(paragraph).size();
      const size_t part = Heard(thousand).size();
      ASSERT_GT(part, 0u);
      // About twenty times the sound of its first thousand characters.
      EXPECT_GT(whole, 19 * part) << sapi << reading;
      EXPECT_LT(whole, 21 * part) << sapi << reading;
    }
  }
}

TEST_F(EverydayTextSpoken, ShippedTheLayerReadsForTheDiphoneVoice) {
  // The reading layer is on as shipped: "2 horas" is said as "duas horas",
  // which the diphone voice hears as one phrase of letters.
  Use("N", "S");
  EXPECT_EQ(Heard("2 horas"), Heard("duas horas"));
  Use("N", "N");
  EXPECT_NE(Heard("2 horas"), Heard("duas horas"));
}

}  // namespace
}  // namespace zb::testing
