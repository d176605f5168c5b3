#include "service/startup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text_stream.h"
#include "diphone/synthesizer.h"
#include "platform/system/testing/environment.h"
#include "service/service_test_fixture.h"
#include "speech/recorded_voice.h"
#include "speech/waits.h"

namespace zb {
namespace {

using diphone::CurrentDiphoneShaping;
using diphone::DiphoneShaping;
using diphone::DiphoneVoiceName;
using testing::SpeechServiceTest;

class Startup : public SpeechServiceTest {};

TEST_F(Startup, WithoutASettingsFileEverythingTakesItsDefault) {
  // The default folders c:\qelmar\som\letras and ...\difones, with a voice
  // whose name is empty: the one DIFONES3 gives when it is missing.
  const zb::testing::DefaultsOnDriveC defaults(dir_ / "c");
  Voice("c/qelmar/som/difones", "");
  Recording("c/qelmar/som/letras/_zero.wav", 7, "zero");
  // Both flags are set on first, so finding them off afterwards proves that the missing keys were
  // read and applied, not that the flags were never touched.
  SetCortafala(true);
  SetRapidinho(true);
  SpeechStartup(0, "");
  EXPECT_EQ(SpeechRate(), 3);
  EXPECT_EQ(DiphoneVoiceName(), "");
  EXPECT_EQ(CurrentDiphoneShaping(), (DiphoneShaping{0, 0, 0}));
  EXPECT_FALSE(Cortafala());
  EXPECT_FALSE(Rapidinho());
  EXPECT_EQ(SpeechPauses(), (PunctuationPauses{250, 150, 200}));
  EXPECT_FALSE(EngineActive());
  EXPECT_TRUE(diphone::DiphoneSynthStarted());
  // DIRLETRAS defaults to the letter folder.
  PlayWordSound("_zero");
  EXPECT_EQ(Played(), "zero");
}

TEST_F(Startup, TheRateComesFromVelocidadeWhenNotGiven) {
  struct Case {
    int32_t argument;
    const char* velocidade;  // nullptr: no key
    int32_t rate;
  };
  // VELOCIDADE counts only when the argument is below 1: -2 with "5" gives 5. An argument of 7
  // skips the setting and is then out of range, so it gives 3 and not the 2 in the file. The range
  // check also covers the setting, so "6" gives 3, while "2x" keeps the 2 read before the letter.
  const Case cases[] = {
      {0, "0", 3}, {0, "6", 3}, {0, "-1", 3},    {0, "abc", 3}, {0, "2x", 2}, {0, "1", 1},
      {0, "5", 5}, {0, "", 3},  {0, nullptr, 3}, {4, "2", 4},   {-2, "5", 5}, {7, "2", 3},
  };
  for (const Case& c : cases) {
    std::string lines;
    // A null pointer leaves the key out altogether, while "" writes the key with an empty value;
    // both must end at rate 3.
    if (c.velocidade) lines += std::string("VELOCIDADE=") + c.velocidade + "\r\n";
    lines += "[SINTETIZADOR]\r\n";
    for (int r = 1; r <= 5; ++r) {
      const std::string n = std::to_string(r);
      // Each rate gets its own CORTEFON, 100 times the digit, so the shaping shows which rate's
      // keys were read: 200 can come only from CORTEFON2. The voice is the same for all five, so
      // the synthesizer can start at whichever rate is chosen.
      lines += "DIFONES" + n + "=TESTE\r\nCORTEFON" + n + "=" + n + "00\r\n";
    }
    Settings(lines);
    SpeechServiceInitialise();
    SpeechStartup(c.argument, "");
    const std::string label =
        std::to_string(c.argument) + " " + (c.velocidade ? c.velocidade : "-");
    EXPECT_EQ(SpeechRate(), c.rate) << label;
    // The settings of that rate were applied.
    EXPECT_EQ(CurrentDiphoneShaping().cortefon, c.rate * 100) << label;
    diphone::DiphoneSynthFinish();
  }
}

TEST_F(Startup, RateSettingsAndTheirConversions) {
  struct Expected {
    const char* voice;
    DiphoneShaping shaping;
    bool cortafala;
    bool rapidinho;
    PunctuationPauses pauses;
  };
  struct Case {
    const char* lines;
    Expected expected;
  };
  // CORTEFON is read leniently, the other numbers strictly: "12x" gives 12 for CORTEFON but 0 for
  // SOBRAFON, and "300ms" gives the default pause of 250. Hexadecimal passes in both forms, $10 as
  // 16 and 0x20 as 32, and so do a leading blank and a plus sign. A voice name of ten letters is
  // cut to eight.
  const Case cases[] = {
      {"", {"", {0, 0, 0}, false, false, {250, 150, 200}}},
      {"DIFONES3=DIFONES2\r\nCORTEFON3=400\r\nSOBRAFON3=700\r\nINTERPAL3=300\r\n"
       "CORTAFALA3=S\r\nRAPIDINHO3=sim\r\nPAUSAPONTO3=300\r\nPAUSAVIRG3=120\r\n"
       "PAUSADOISPONTOS3=180\r\n",
       {"DIFONES2", {400, 700, 300}, true, true, {300, 120, 180}}},
      // Lenient CORTEFON keeps what it read; the strict ones fall back.
      {"CORTEFON3=12x\r\nSOBRAFON3=12x\r\nINTERPAL3=12x\r\nPAUSAPONTO3=300ms\r\n"
       "PAUSAVIRG3=\r\nPAUSADOISPONTOS3=x\r\n",
       {"", {12, 0, 0}, false, false, {250, 150, 200}}},
      {"CORTEFON3=$10\r\nSOBRAFON3=0x20\r\nINTERPAL3= -5\r\nPAUSAPONTO3=+40\r\n",
       {"", {16, 32, -5}, false, false, {40, 150, 200}}},
      {"DIFONES3=ABCDEFGHIJ\r\nCORTAFALA3=1\r\nRAPIDINHO3=x\r\n",
       {"ABCDEFGH", {0, 0, 0}, true, true, {250, 150, 200}}},
      {"CORTAFALA3=N\r\nRAPIDINHO3=nao\r\n", {"", {0, 0, 0}, false, false, {250, 150, 200}}},
      // Another rate's keys are not read.
      {"CORTEFON2=500\r\nPAUSAPONTO2=1\r\n", {"", {0, 0, 0}, false, false, {250, 150, 200}}},
  };
  for (const Case& c : cases) {
    Settings(std::string("[SINTETIZADOR]\r\n") + c.lines);
    // Every value starts out different from the expected one, the flags as its opposite, so a
    // setting that ApplyRateSettings failed to hand over would show.
    diphone::SetDiphoneVoiceName("OLD");
    diphone::SetDiphoneShaping(1, 2, 3);
    SetCortafala(!c.expected.cortafala);
    SetRapidinho(!c.expected.rapidinho);
    // Called without SpeechStartup, so no synthesizer starts and the voice names in the cases need
    // no files behind them.
    ApplyRateSettings(3);
    EXPECT_EQ(DiphoneVoiceName(), c.expected.voice) << c.lines;
    EXPECT_EQ(CurrentDiphoneShaping(), c.expected.shaping) << c.lines;
    EXPECT_EQ(Cortafala(), c.expected.cortafala) << c.lines;
    EXPECT_EQ(Rapidinho(), c.expected.rapidinho) << c.lines;
    EXPECT_EQ(SpeechPauses(), c.expected.pauses) << c.lines;
  }
}

TEST(SettingFlag, TrueUnlessEmptyOrStartingWithN) {
  // Only the first character decides, so " N" is true: it starts with a blank.
  for (const char* yes : {"S", "sim", "1", "x", " N", "Y"}) EXPECT_TRUE(SettingFlag(yes)) << yes;
  for (const char* no : {"", "N", "n", "nao", "N\343o"}) EXPECT_FALSE(SettingFlag(no)) << no;
}

// An engine that records how it was started.
struct StartRecord {
  EngineRoute route;
  int32_t voice;
  int32_t rate;
  int32_t pitch;
};

// Stands in for one route's engine. The list of starts belongs to the test and is held by
// reference, so it must outlive any call to Start.
class RecordingEngine : public SpeechEngineAdapter {
 public:
  RecordingEngine(EngineRoute route, bool answer, std::vector<StartRecord>& starts)
      : route_(route), answer_(answer), starts_(starts) {}
  bool Start(int32_t voice, int32_t rate, int32_t pitch, std::string_view) override {
    // Recorded before the answer is given, so a start that fails is listed too.
    starts_.push_back({route_, voice, rate, pitch});
    return answer_;
  }
  void Finish() override {}
  void Speak(std::string_view) override {}
  bool IsSpeaking(int32_t) override { return false; }
  void Silence() override {}

 private:
  EngineRoute route_;
  bool answer_;
  std::vector<StartRecord>& starts_;
};

TEST_F(Startup, SapiStartsTheEngineThatTiposapiSelects) {
  struct Case {
    const char* sapi;
    const char* tiposapi;
    const char* velocidade;
    bool answer;
    // Expected: the route started (none when no start), its rate, the
    // service EngineType afterwards and whether an engine is active.
    std::optional<EngineRoute> route;
    int32_t rate;
    int32_t type;
    bool active;
  };
  // Rates above 10 become 0 except for type 4: 15 stays 15 there but gives 0 for type 5, while 10
  // for type 3 is not above the limit and stays. An empty TIPOSAPI reads as 0. With SAPI off the
  // function returns before it stores a type, so the 4 set by SpeechServiceInitialise remains.
  const Case cases[] = {
      {"N\343o", "5", "15", true, std::nullopt, 0, 4, false},
      {"n", "5", "15", true, std::nullopt, 0, 4, false},
      {"", "5", "15", true, std::nullopt, 0, 4, false},
      {"Sim", "5", "15", true, EngineRoute::kSapi5, 0, 5, true},
      {"1", "4", "15", true, EngineRoute::kSapi4, 15, 4, true},
      {"S", "0", "15", true, EngineRoute::kSapi4, 0, 0, true},
      {"S", "", "15", true, EngineRoute::kSapi4, 0, 0, true},
      {"S", "7", "8", true, EngineRoute::kSapi4, 8, 7, true},
      {"S", "3", "10", true, EngineRoute::kZuvraTts, 10, 3, true},
      {"S", "54", "11", true, EngineRoute::kSapi5Second, 0, 54, true},
      // A start that fails is silent; the type is kept all the same.
      {"S", "5", "2", false, EngineRoute::kSapi5, 2, 5, false},
  };
  for (const Case& c : cases) {
    std::vector<StartRecord> starts;
    for (auto route : {EngineRoute::kZuvraTts, EngineRoute::kSapi5, EngineRoute::kSapi5Second,
                       EngineRoute::kSapi4}) {
      // All four routes share one list, so a start sent to the wrong engine appears under that
      // engine's route instead of going unnoticed.
      InstallSpeechEngine(route, std::make_unique<RecordingEngine>(route, c.answer, starts));
    }
    Settings(std::string("SAPI=") + c.sapi +
             "\r\n[SERVFALA]\r\nVOZ=2\r\nTOM=-3\r\nTIPOSAPI=" + c.tiposapi +
             "\r\nVELOCIDADE=" + c.velocidade + "\r\n[SINTETIZADOR]\r\nDIFONES3=TESTE\r\n");
    // Puts the engine type back to 4; otherwise the type of the previous round would still stand
    // in the cases where SAPI is off.
    SpeechServiceInitialise();
    SpeechStartup(3, "");
    const std::string label = std::string(c.sapi) + " " + c.tiposapi + " " + c.velocidade;
    if (c.route) {
      // Must stop the test on failure, since the lines below index the first entry.
      ASSERT_EQ(starts.size(), 1u) << label;
      EXPECT_EQ(starts[0].route, *c.route) << label;
      EXPECT_EQ(starts[0].rate, c.rate) << label;
      EXPECT_EQ(starts[0].voice, 2) << label;
      EXPECT_EQ(starts[0].pitch, -3) << label;
    } else {
      EXPECT_TRUE(starts.empty()) << label;
    }
    EXPECT_EQ(ServiceEngineType(), c.type) << label;
    EXPECT_EQ(EngineActive(), c.active) << label;
    diphone::DiphoneSynthFinish();
  }
}

TEST_F(Startup, RecordedSoundsComeFromTheFoldersItStores) {
  // One key read twice: the synthesizer keeps 79 characters of it as its
  // letter folder, DIRLETRAS (for the "_" word sounds) 254.
  // The letter folder's name fills the 79 characters exactly, then one more
  // folder follows.
  const std::string letters(79 - D("\\").size(), 'x');
  const std::string value = D("\\" + letters + "\\" + std::string(20, 'y'));
  dir_.Write("win/ZELBAR.INI", "[TRADUTOR]\r\nDIRLETRAS=" + value + "\r\nDIRDIFONES=" +
                                   D("\\difones") + "\r\n[SINTETIZADOR]\r\nDIFONES3=TESTE\r\n");
  // Three recordings in three folders: the full DIRLETRAS, the word folder passed to
  // SpeechStartup, and the shortened letter folder, where the file is named by the character code,
  // 65 for A. Each sound is found only if its own folder was stored correctly.
  Recording("d/" + letters + "/" + std::string(20, 'y') + "/_zero.wav", 1, "zero");
  Recording("d/palavras/casa.wav", 2, "casa");
  Recording("d/" + letters + "/_65.wav", 3, "A");
  SpeechStartup(0, D("\\palavras"));
  // The cut falls just before the backslash that follows the name, yet the stored folder ends in
  // one.
  EXPECT_EQ(diphone::DiphoneLetterFolder(), D("\\" + letters + "\\"));
  PlayWordSound("_zero");
  PlayWordSound("casa");
  PlayLetterSound('A');
  EXPECT_EQ(Played(), "zero | casa | A");
}

// The start-up failure ends the program: its text goes to standard error
// here, and the line it waits for is marked there.
void StartWithConsoleOnStandardError() {
  // A death test can match only what the child process writes to standard error, so the console's
  // output is sent there.
  StandardOutput().Bind(
      [](std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stderr); });
  // Answers at once with an empty line, so the wait for Enter does not block. The mark shows that
  // the wait comes after both message lines.
  StandardInput().Bind([] {
    std::fputs("<Enter>", stderr);
    return std::string();
  });
  SpeechStartup(0, "");
}

TEST_F(Startup, AVoiceThatCannotStartEndsTheProgramWithItsMessage) {
  Settings("[SINTETIZADOR]\r\nDIFONES3=NADA\r\n");
  // FailStartup also writes a UTF-8 copy straight to standard error, with bare line feeds. The
  // expected text has Latin-1 bytes and CR LF, so it matches the console's copy only.
  EXPECT_EXIT(StartWithConsoleOnStandardError(), ::testing::ExitedWithCode(1),
              ::testing::HasSubstr("Erro de inicializa\347\343o: 1\r\n"
                                   "Banco de dados de voz: NADA\r\n<Enter>"));
  // The voice itself is present this time; without this file the start fails with code 2 instead
  // of 1.
  std::filesystem::remove(dir_ / "d/difones/portug.exc");
  Settings("[SINTETIZADOR]\r\nDIFONES3=TESTE\r\n");
  EXPECT_EXIT(StartWithConsoleOnStandardError(), ::testing::ExitedWithCode(1),
              ::testing::HasSubstr("Erro de inicializa\347\343o: 2\r\n"
                                   "Banco de dados de voz: TESTE\r\n<Enter>"));
  // Nothing was spoken.
  EXPECT_TRUE(Blocks().empty());
}

}  // namespace
}  // namespace zb
