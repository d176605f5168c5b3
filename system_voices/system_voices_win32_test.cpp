// The system voices on Windows as the speech service meets them: no engine
// modes, so every EngineType of the first adapter falls back to the
// program's own voices; the voice objects of 5 and 54 are the machine's,
// and whatever the adapter cannot start leaves the text to the program's
// own voices too.
#include <gtest/gtest.h>

#include <string>

#include "diphone/synthesizer.h"
#include "service/service_test_fixture.h"
#include "service/speaking.h"
#include "speech/engine.h"
#include "speech/waits.h"
#include "system_voices/sapi4_engine.h"
#include "system_voices/system_voice_apis.h"
#include "system_voices/system_voices.h"

namespace zb {
namespace {

using platform::ApiResult;

TEST(SystemEngineModes, ThereAreNoneSoTheFirstAdapterNeverStarts) {
  const auto api = platform::SystemTtsApi([] { return platform::WindowId{0}; });
  ASSERT_TRUE(api);
  EXPECT_TRUE(api->CreateAudioDestination());
  const auto modes = api->CreateTtsEnum();
  ASSERT_TRUE(modes);
  EXPECT_EQ(modes->Reset(), ApiResult::kOk);
  platform::TtsModeInfo mode;
  EXPECT_EQ(modes->Next(mode), ApiResult::kFalse);
  std::shared_ptr<platform::TtsCentral> central;
  EXPECT_EQ(modes->Select(0, central, api->CreateAudioDestination()), ApiResult::kFailed);
  EXPECT_FALSE(central);

  zb::testing::FakeConsoleReset();
  for (const int32_t voice : {0, 1, 7}) {
    Sapi4Engine engine(api);
    EXPECT_FALSE(engine.Start(voice, 0, 0, "")) << voice;
    EXPECT_FALSE(engine.IsSpeaking(0)) << voice;
  }
  // An empty list, not a service that cannot be reached.
  const auto listed = Sapi4Voices();
  ASSERT_TRUE(listed);
  EXPECT_TRUE(listed->empty());
}

TEST(SystemVoiceList, NumbersTheVoicesAsTheSettingsDo) {
  zb::testing::FakeConsoleReset();
  const auto listed = Sapi5Voices();
  if (!listed) GTEST_SKIP() << "no voice object on this machine";
  for (size_t i = 0; i < listed->size(); ++i) {
    EXPECT_EQ((*listed)[i].number, static_cast<int32_t>(i + 1));
  }
}

// The test voice with every printable character's recorded name, and the
// system voices installed as the program installs them.
class SystemVoicesFallBack : public zb::testing::SpeechServiceTest {
 protected:
  void SetUp() override {
    SpeechServiceTest::SetUp();
    Letters();
  }

  // Starts with the engine of the type, says "Sim" and shuts down.
  void SayWithType(const std::string& type) {
    Settings("SAPI=Sim\r\n[SERVFALA]\r\nVOZ=1\r\nVELOCIDADE=0\r\nTIPOSAPI=" + type +
             "\r\n[SINTETIZADOR]\r\nDIFONES3=TESTE\r\n");
    SpeechServiceInitialise();
    SpeechStartup(3, "");
    ASSERT_TRUE(diphone::DiphoneSynthStarted());
    started_ = EngineActive();
    SpeakText("Sim");
    SpeechShutdown();
  }

  bool started_ = false;
};

TEST_F(SystemVoicesFallBack, EveryTypeOfTheFirstAdapterSpeaksWithTheProgramsOwnVoice) {
  for (const char* type : {"4", "7", "0", ""}) {
    SCOPED_TRACE(type);
    StartRecording();
    SayWithType(type);
    EXPECT_FALSE(started_);
    EXPECT_EQ(RouteForEngineType(ServiceEngineType()), EngineRoute::kSapi4);
    EXPECT_EQ(Played(), "S I M");
  }
}

TEST_F(SystemVoicesFallBack, TheVoiceObjectsSpeakOrLeaveTheTextToTheProgramsOwnVoice) {
  for (const char* type : {"5", "54"}) {
    SCOPED_TRACE(type);
    StartRecording();
    SayWithType(type);
    EXPECT_EQ(ServiceEngineType(), std::stoi(type));
    // A system voice that started took the text; else the program said it.
    EXPECT_EQ(Played(), started_ ? "" : "S I M");
  }
}

}  // namespace
}  // namespace zb
