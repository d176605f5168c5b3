// The system voices as the speech service uses them: installed in the
// dispatcher, started from ZELBAR.INI's SERVFALA settings, texts handed over
// one after the other with the speech waits between them, a key stopping
// everything, and the shutdown. libespeak-ng speaks into the record device
// on the virtual clock.
#include "system_voices/system_voices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "console_link/testing/fake_console.h"
#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"
#include "service/speaking.h"
#include "service/startup.h"
#include "sound/wav_player.h"
#include "speech/engine.h"
#include "speech/waits.h"
#include "tests/temp_folder.h"

namespace zb {
namespace {

using zb::testing::ReadBytes;
using zb::testing::TempFolder;

constexpr char kProphecy[] =
    "Voc\352 deve trabalhar duro confiando em si mesmo. Est\341 claro que n\343o pode "
    "atribuir maior import\342ncia ao tratamento severo que lhe imp\365e aquele que canta "
    "com os p\341ssaros.";

class SystemVoices : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::UseVirtualClock();
    zb::testing::FakeConsoleReset();
    ASSERT_TRUE(platform::SelectAudioBackend("record:" + (dir_ / "out.wav").string()));
    ::setenv("ZELBAR_WINDIR", (dir_ / "win").string().c_str(), 1);
    // No speech-dispatcher for the other types.
    ::setenv("SPEECHD_ADDRESS", ("unix_socket:" + (dir_ / "none").string()).c_str(), 1);
    WavPlayerInitialise();
    SpeechEngineInitialise();
    SpeechWaitsInitialise();
    InstallSapi5Engines();
    InstallSapi4Engine();
  }
  void TearDown() override {
    for (auto route : {EngineRoute::kSapi5, EngineRoute::kSapi5Second, EngineRoute::kSapi4}) {
      InstallSpeechEngine(route, nullptr);
    }
  }

  void Settings(const std::string& servfala) {
    dir_.Write("win/ZELBAR.INI", "[TRADUTOR]\nSAPI=Sim\n[SERVFALA]\n" + servfala);
  }

  // The log's lines, and the milliseconds of sound they hold.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadBytes(dir_ / "out.wav.log"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  int64_t HeardMs() const {
    const std::string wav = ReadBytes(dir_ / "out.wav");
    return wav.size() <= 44 ? 0 : static_cast<int64_t>((wav.size() - 44) / 2 * 1000 / 22050);
  }

  // The title and a prophecy, as the program says them; answers the time
  // it took on the program clock.
  int64_t SayTitleAndProphecy() {
    const int64_t start = platform::ClockMs();
    SpeakText("ASSIM FALOU O VOZAVIV");
    SpeakText(kProphecy);
    SpeechShutdown();
    return platform::ClockMs() - start;
  }

  TempFolder dir_;
};

TEST_F(SystemVoices, TypeFiveSpeaksThroughEspeakNgIntoTheSameDevice) {
  Settings("TIPOSAPI=5\nVOZ=1\nVELOCIDADE=15\nTOM=0\n");
  ASSERT_TRUE(StartEngineFromSettings());
  EXPECT_EQ(CurrentEngineType(), 5);
  const int64_t took = SayTitleAndProphecy();
  const std::vector<std::string> lines = LogLines();
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    EXPECT_EQ(line.substr(0, 11), "22050 16 1 ");
    EXPECT_EQ(line.substr(line.size() - 10), " espeak-ng");
  }
  const int64_t heard = HeardMs();
  EXPECT_GT(heard, 5000);
  // Each text was waited for to its end.
  EXPECT_GE(took, heard);
}

TEST_F(SystemVoices, TypeFiftyFourSaysTheSameAsTypeFive) {
  Settings("TIPOSAPI=5\nVOZ=2\nVELOCIDADE=2\n");
  ASSERT_TRUE(StartEngineFromSettings());
  SayTitleAndProphecy();
  const int64_t five = HeardMs();
  const size_t five_lines = LogLines().size();

  ASSERT_TRUE(platform::SelectAudioBackend("record:" + (dir_ / "out.wav").string()));
  InstallSapi5Engines();
  InstallSapi4Engine();
  SpeechEngineInitialise();
  SpeechWaitsInitialise();
  Settings("TIPOSAPI=54\nVOZ=2\nVELOCIDADE=2\n");
  ASSERT_TRUE(StartEngineFromSettings());
  EXPECT_EQ(CurrentEngineType(), 54);
  SayTitleAndProphecy();
  EXPECT_NEAR(static_cast<double>(HeardMs()), static_cast<double>(five), five / 20.0);
  EXPECT_NEAR(static_cast<double>(LogLines().size()), static_cast<double>(five_lines),
              five_lines / 10.0 + 1);
}

TEST_F(SystemVoices, AKeyCutsTheVoiceAndLaterTextsAreNotSpoken) {
  Settings("TIPOSAPI=5\nVOZ=1\n");
  ASSERT_TRUE(StartEngineFromSettings());
  const int64_t start = platform::ClockMs();
  zb::testing::FakeConsoleTypeAt(start + 1000, 'x');
  SpeakText(kProphecy);
  SpeakText("Isto n\343o se ouve.");
  SpeechShutdown();
  const int64_t heard = HeardMs();
  EXPECT_GE(heard, 950);
  EXPECT_LE(heard, 1200);
  EXPECT_EQ(zb::testing::FakeConsoleKeyCount(), 1u);  // the key is still there
}

TEST_F(SystemVoices, AVoiceNumberPastTheLastGivesTheFirstVoiceAtTheNormalRate) {
  // Voice 1 at rate 0 and a voice number out of range with rate 8 sound
  // alike; voice 1 at rate 8 is quicker.
  std::vector<int64_t> heard;
  for (const char* settings :
       {"TIPOSAPI=5\nVOZ=1\nVELOCIDADE=0\n", "TIPOSAPI=5\nVOZ=100000\nVELOCIDADE=8\n",
        "TIPOSAPI=5\nVOZ=1\nVELOCIDADE=8\n"}) {
    ASSERT_TRUE(platform::SelectAudioBackend("record:" + (dir_ / "out.wav").string()));
    SpeechWaitsInitialise();
    Settings(settings);
    ASSERT_TRUE(StartEngineFromSettings()) << settings;
    SpeakText(kProphecy);
    SpeechShutdown();
    heard.push_back(HeardMs());
  }
  EXPECT_NEAR(static_cast<double>(heard[1]), static_cast<double>(heard[0]), heard[0] / 20.0);
  EXPECT_LT(heard[2], heard[0] * 3 / 4);
}

TEST_F(SystemVoices, OtherTypesGoToSpeechDispatcherWhichIsNotThere) {
  for (const char* type : {"4", "7", "0", ""}) {
    Settings(std::string("TIPOSAPI=") + type + "\nVOZ=1\n");
    EXPECT_FALSE(StartEngineFromSettings()) << type;
    EXPECT_EQ(RouteForEngineType(CurrentEngineType()), EngineRoute::kSapi4);
    EXPECT_FALSE(EngineActive());
  }
  EXPECT_EQ(ReadBytes(dir_ / "out.wav.log"), "");
}

TEST_F(SystemVoices, TheVoiceListsNumberTheVoicesAsTheSettingsDo) {
  const auto sapi5 = Sapi5Voices();
  ASSERT_TRUE(sapi5);
  ASSERT_GT(sapi5->size(), 10u);
  EXPECT_EQ((*sapi5)[0].number, 1);
  EXPECT_EQ((*sapi5)[0].name, "Portuguese (Brazil)");
  EXPECT_EQ((*sapi5)[0].language, "pt-br");
  EXPECT_EQ(sapi5->back().number, static_cast<int32_t>(sapi5->size()));
  EXPECT_FALSE(Sapi4Voices());  // no service at the address
}

}  // namespace
}  // namespace zb
