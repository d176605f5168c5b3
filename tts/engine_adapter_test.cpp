/*
 * Takes the speech engine's adapter from its settings to its unloading: INI and registry text go
 * in, and the checks look at the resulting paths, factors, synthesizer calls, queued sound and
 * wake-up messages. A test writes a voice and its settings into the fixture's folder, builds an
 * adapter from them, starts it and only then speaks. The synthesizer is a fake that logs its
 * calls, and sound goes to a recording device. The last test uses the build's own data folder
 * instead.
 */
#include "tts/engine_adapter.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "console_link/console_link.h"
#include "console_link/testing/fake_console.h"
#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/testing/environment.h"
#include "sound/wav_player.h"
#include "speech/engine.h"
#include "speech/settings.h"
#include "tests/temp_folder.h"
#include "tts/engine.h"
#include "tts/mbrola_library.h"
#include "tts/registry_reader.h"
#include "tts/testing/engine_fixture.h"
#include "tts/testing/fake_mbrola_control.h"

namespace zb::tts {
namespace {

using testing::EngineFixture;
using testing::kFakeMbrola22Folder;
using zb::testing::FakeConsoleDelays;
using zb::testing::FakeConsoleKeyCount;
using zb::testing::FakeConsoleOtherMessages;
using zb::testing::FakeConsolePressKey;
using Lines = std::vector<std::string>;

// The default database is br4, so a match with this key in capitals shows that the lookup ignores
// case. The drive letter tells this folder from the built-in one, which has none.
constexpr const char* kRegistryBr4 =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\TCTS\\Mbrola\\databases\\BR4]\r\n"
    "@=\"c:\\qelmar\\zuvratts\\br4\"\r\n";

// Tests that speak call WriteVoice before they read the settings, because the adapter works with
// the settings it is built from.
class Adapter : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    platform::UseVirtualClock();
    zb::testing::FakeConsoleReset();
    // A fatal failure here makes gtest skip the test body, so no test runs against another sound
    // device.
    ASSERT_TRUE(platform::SelectAudioBackend("record:" + (dir_ / "out.wav").string()));
    WavPlayerInitialise();
  }
  void TearDown() override {
    StopWave();
    EngineFixture::TearDown();
  }

  void WriteSettings(const std::string& zuvratts) {
    // The section header is put in front, so the argument holds bare keys; it may open a further
    // section itself, as the PGMZELBAR case does.
    dir_.Write("windows/ZELBAR.INI", "[ZUVRATTS]\r\n" + zuvratts);
  }

  // A voice the fake synthesizer can take: letters a and b.
  void WriteVoice() {
    dir_.Write("voz/teste.nrl", "(A)=a|\n(B)=b|\n");
    dir_.Write("voz/teste.exc", "");
    dir_.Write("voz/teste.abr", "SR = senhor\n");
    // The literal is split after \xD3 because a hex escape takes in every hex digit that follows,
    // and the D of DIA is one.
    dir_.Write("voz/teste.pro",
               "[DURA\xC7\xC3O]\na=100\nb=100\n__=300\n[CHAVES]\n[PROS\xD3"
               "DIA]\nHERTZ=200\nTABHERTZ=50,60,70,80,90,100,110,120,130,140\n");
    dir_.Write("voz/teste.dfn", "_ a\n_ b\na b\nb a\na _\nb _\na a\nb b\n_ _\n");
    WriteSettings("MBROLA_DB=" + D("\\voz\\br4") + "\r\nDIR=" + D("\\voz") + "\r\nBASE=teste\r\n");
  }

  // The wake-up messages the pumps have taken.
  size_t WakeUps() {
    // Pumped first, so that messages still waiting are counted too. The list is not emptied here,
    // so the result is a running total.
    Console().PumpAllMessages();
    size_t n = 0;
    for (const platform::Message& m : FakeConsoleOtherMessages()) {
      if (m.id == kEngineWakeMessage) {
        EXPECT_EQ(m.window, Console().Window());
        EXPECT_EQ(m.wparam, 0u);
        EXPECT_EQ(m.lparam, 0);
        ++n;
      }
    }
    return n;
  }
};

TEST_F(Adapter, SettingsFillTheirDefaultsAndMakeTheFivePaths) {
  struct Case {
    const char* what;
    std::string ini;  // section ZUVRATTS; nothing: no settings file
    std::string registry;
    ZuvraSettings expected;
  };
  // The database stays empty here and is filled in by with_database; the other members follow in
  // the order rules, exceptions, abbreviations, prosody, diphones.
  auto files = [](const std::string& stem) {
    return ZuvraSettings{"",           stem + ".nrl", stem + ".exc", stem + ".abr", stem + ".pro",
                         stem + ".dfn"};
  };
  auto with_database = [](ZuvraSettings s, const std::string& database) {
    s.database = database;
    return s;
  };
  const Case cases[] = {
      {"nothing at all", "", "", with_database(files("\\qelmar\\zuvratts\\portug"), "br4")},
      {"the folder from the registry", "", kRegistryBr4,
       with_database(files("c:\\qelmar\\zuvratts\\portug"), "br4")},
      {"DIR without a backslash", "DIR=c:\\voz\r\n", kRegistryBr4,
       with_database(files("c:\\voz\\portug"), "br4")},
      {"DIR with its backslash", "DIR=c:\\voz\\\r\n", "",
       with_database(files("c:\\voz\\portug"), "br4")},
      {"every key", "MBROLA_DB=br3\r\nDIR=d:\\x\r\nBASE=teste\r\n", kRegistryBr4,
       with_database(files("d:\\x\\teste"), "br3")},
      {"empty keys", "MBROLA_DB=\r\nDIR=\r\nBASE=\r\n", "",
       with_database(files("\\qelmar\\zuvratts\\portug"), "br4")},
      {"an expandable registry value is not read", "",
       "[HKLM\\SOFTWARE\\TCTS\\Mbrola\\databases\\br4]\r\n@=expand:\"c:\\v\\br4\"\r\n",
       with_database(files("\\qelmar\\zuvratts\\portug"), "br4")},
      {"a registry value of another database name", "",
       "[HKLM\\SOFTWARE\\TCTS\\Mbrola\\databases\\br4]\r\n@=\"d:\\vozes\\pt1\"\r\n",
       with_database(files("d:\\vozes\\portug"), "br4")},
      {"DIR in the program folder", "DIR=@\\voz\r\n[ZELBAR]\r\nPGMZELBAR=c:\\prog\r\n", "",
       with_database(files("c:\\prog\\voz\\portug"), "br4")},
  };
  for (const Case& c : cases) {
    // Both files are removed before each case, so that a case without settings or registry text
    // does not read those of the case before it.
    std::filesystem::remove(dir_ / "windows/ZELBAR.INI");
    std::filesystem::remove(dir_ / "windows/registry.txt");
    if (!c.ini.empty()) WriteSettings(c.ini);
    if (!c.registry.empty()) dir_.Write("windows/registry.txt", c.registry);
    const ZuvraSettings s = ReadZuvraSettings();
    EXPECT_EQ(s.database, c.expected.database) << c.what;
    EXPECT_EQ(s.rules, c.expected.rules) << c.what;
    EXPECT_EQ(s.exceptions, c.expected.exceptions) << c.what;
    EXPECT_EQ(s.abbreviations, c.expected.abbreviations) << c.what;
    EXPECT_EQ(s.prosody, c.expected.prosody) << c.what;
    EXPECT_EQ(s.diphones, c.expected.diphones) << c.what;
  }
}

TEST_F(Adapter, RateAndPitchGiveTheFactors) {
  struct Case {
    int rate, pitch;
    double durations, pitch_factor;
  };
  // The duration factor is 0.8 - rate / 15: rate 3 gives 0.8 - 0.2 = 0.6 and rate -3 gives 1.0.
  // The pitch factor is (11 + pitch) / 11 with the pitch held to -4..11: 5 gives 16/11, and -10
  // gives the same 7/11 as -4.
  const Case cases[] = {
      {0, 0, 0.8, 1.0},
      {3, 0, 0.6, 1.0},
      {10, 0, 0.8 - 10.0 / 15.0, 1.0},
      {0, 11, 0.8, 2.0},
      {5, 5, 0.8 - 5.0 / 15.0, 16.0 / 11.0},
      {-3, -4, 1.0, 7.0 / 11.0},
      // A rate the service would count as 0 is 0; a pitch beyond what the
      // voice can say is held at its edge, never 0 Hz or a drone.
      {11, -11, 0.8, 7.0 / 11.0},
      {12, -10, 0.8, 7.0 / 11.0},
      {100, -100, 0.8, 7.0 / 11.0},
      {0, 12, 0.8, 2.0},
      {-10, 40, 0.8 + 10.0 / 15.0, 2.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(DurationFactorForRate(c.rate), c.durations) << c.rate;
    EXPECT_DOUBLE_EQ(PitchFactorForPitch(c.pitch), c.pitch_factor) << c.pitch;
  }
  EXPECT_NEAR(DurationFactorForRate(10), 0.133333, 1e-6);
}

TEST_F(Adapter, StartSetsTheFactorsEvenWhenTheEngineCannotStart) {
  WriteVoice();
  // The library in this folder lacks an entry point, so loading fails and only the factors are
  // left to show that Start ran.
  zb::testing::SetEnv("ZELBAR_LIBPATH", kFakeMbrola22Folder.string());
  ZuvraTtsAdapter adapter(ReadZuvraSettings());
  EXPECT_FALSE(adapter.Start(7, 10, 11, "ignored"));
  EXPECT_NEAR(TtsDurationFactor(), 0.133333, 1e-6);
  EXPECT_DOUBLE_EQ(TtsPitchFactor(), 2.0);
  EXPECT_FALSE(MbrolaLibraryLoaded());
}

TEST_F(Adapter, StartHandsTheSettingsToTheEngine) {
  WriteVoice();
  ZuvraTtsAdapter adapter(ReadZuvraSettings());
  EXPECT_EQ(adapter.settings().rules, D("\\voz\\teste.nrl"));
  EXPECT_TRUE(adapter.Start(0, 3, 0, ""));
  // MBROLA_DB holds a path here, not a bare name, and reaches init_MBR unchanged.
  EXPECT_EQ(fake_.Calls("init_MBR"), Lines{"init_MBR(" + D("\\voz\\br4") + ")"});
  EXPECT_DOUBLE_EQ(TtsDurationFactor(), 0.6);
  EXPECT_DOUBLE_EQ(TtsPitchFactor(), 1.0);
  EXPECT_EQ(TtsLoadedTableSizes().rules, 2u);
}

TEST_F(Adapter, AMissingAbbreviationsFileMakesTheStartFail) {
  WriteVoice();
  std::filesystem::remove(dir_ / "voz/teste.abr");
  ZuvraTtsAdapter adapter(ReadZuvraSettings());
  EXPECT_FALSE(adapter.Start(0, 0, 0, ""));
  EXPECT_EQ(TtsLoadedTableSizes().rules, 2u);  // loaded before the abbreviations
  EXPECT_EQ(TtsLoadedTableSizes().abbreviations, 0u);
  // The speech service then speaks without the engine.
  InstallSpeechEngine(EngineRoute::kZuvraTts, std::make_unique<ZuvraTtsAdapter>(adapter));
  EXPECT_FALSE(SpeechEngineStart(0, 0, 0, 3, ""));
}

TEST_F(Adapter, SpeakReturnsWithItsSoundHandedOnAndPostsAWakeUp) {
  WriteVoice();
  ZuvraTtsAdapter adapter(ReadZuvraSettings());
  ASSERT_TRUE(adapter.Start(0, 0, 0, ""));
  // Start itself posts nothing; from here on each call of Speak, IsSpeaking and Silence adds
  // exactly one message, whatever it answers.
  EXPECT_EQ(WakeUps(), 0u);
  adapter.Speak("baba abba");
  EXPECT_EQ(WakeUps(), 1u);
  EXPECT_GT(QueuedWaveBlocks(), 0);
  EXPECT_FALSE(fake_.Calls("flush_MBR").empty());
  EXPECT_TRUE(adapter.IsSpeaking(0));
  EXPECT_EQ(WakeUps(), 2u);
  adapter.Silence();
  EXPECT_EQ(WakeUps(), 3u);
  EXPECT_FALSE(adapter.IsSpeaking(1));
  EXPECT_EQ(WakeUps(), 4u);
}

TEST_F(Adapter, AWaitingKeySilencesTheEngineAndStaysInTheQueue) {
  WriteVoice();
  ZuvraTtsAdapter adapter(ReadZuvraSettings());
  ASSERT_TRUE(adapter.Start(0, 0, 0, ""));
  adapter.Speak("baba abba baba abba");
  ASSERT_GT(QueuedWaveBlocks(), 0);
  FakeConsolePressKey('x');
  // IsSpeaking is more than a query: on finding the waiting key it empties the sound queue and
  // answers false. The key is only looked at, not read, so the next reader of the console still
  // gets it.
  EXPECT_FALSE(adapter.IsSpeaking(0));
  EXPECT_EQ(QueuedWaveBlocks(), 0);
  EXPECT_EQ(FakeConsoleKeyCount(), 1u);
}

TEST_F(Adapter, FinishWaitsForTheSoundThenUnloads) {
  WriteVoice();
  ZuvraTtsAdapter adapter(ReadZuvraSettings());
  ASSERT_TRUE(adapter.Start(0, -3, 0, ""));  // durations as the file gives them
  adapter.Speak("baba abba baba abba");
  const int64_t start = platform::ClockMs();
  // The list of delays keeps growing, so its length is noted and only the waits added by Finish
  // are checked.
  const size_t delays_before = FakeConsoleDelays().size();
  fake_.Reset();
  adapter.Finish();
  // At least a second of sound, waited for 500 ms at a time.
  const std::vector<uint16_t> waits(FakeConsoleDelays().begin() + delays_before,
                                    FakeConsoleDelays().end());
  ASSERT_FALSE(waits.empty());
  for (uint16_t ms : waits) EXPECT_EQ(ms, 500);
  EXPECT_GE(platform::ClockMs() - start, 1000);
  EXPECT_EQ(fake_.Calls(), Lines{"close_MBR"});
  EXPECT_FALSE(MbrolaLibraryLoaded());
  EXPECT_EQ(QueuedWaveBlocks(), 0);
}

TEST_F(Adapter, InitialisingInstallsTheEngineOfType3) {
  WriteVoice();
  // This also installs the adapter; SpeechEngineInitialise runs after it and must leave that
  // installation in place for the start below.
  ZuvraTtsInitialise();
  // The settings were read at initialisation, not at the start.
  std::filesystem::remove(dir_ / "windows/ZELBAR.INI");
  SpeechEngineInitialise();
  EXPECT_TRUE(SpeechEngineStart(0, 0, 0, 3, ""));
  EXPECT_EQ(CurrentEngineType(), 3);
  EXPECT_EQ(fake_.Calls("init_MBR"), Lines{"init_MBR(" + D("\\voz\\br4") + ")"});
  SpeechEngineSpeak("abba");
  EXPECT_TRUE(SpeechEngineIsSpeaking(0));
  SpeechEngineFinish();
  EXPECT_FALSE(MbrolaLibraryLoaded());
}

// The Windows folder the build installs.
TEST(ShippedSettings, SelectThisEngineAndNameTheInstalledDatabase) {
  const std::filesystem::path data = ZELBAR_TEST_BUILD_DIR "/data";
  zb::testing::SetEnv("ZELBAR_DATA", data.string());
  zb::testing::SetEnv("ZELBAR_WINDIR", (data / "windows").string());
  EXPECT_EQ(ReadSetting("TRADUTOR", "SAPI"), "S");
  EXPECT_EQ(ReadSetting("SERVFALA", "TIPOSAPI"), "3");
  const ZuvraSettings s = ReadZuvraSettings();
  EXPECT_EQ(s.database, "br4");
  EXPECT_EQ(s.rules, "c:\\qelmar\\zuvratts\\portug.nrl");
  EXPECT_EQ(s.diphones, "c:\\qelmar\\zuvratts\\portug.dfn");
  // The registry names the database the build renders, beside its diphone list.
  std::string database;
  ASSERT_TRUE(ReadRegistryString(platform::RegistryRoot::kLocalMachine,
                                 "SOFTWARE\\TCTS\\Mbrola\\databases\\br4\\", database));
  EXPECT_EQ(database, "c:\\qelmar\\zuvratts\\br4");
  // Both are DOS paths; ResolvePath turns them into host paths, and the ASSERT stops the test
  // before an empty result is dereferenced.
  for (const std::string& file : {database, s.diphones}) {
    const auto path = platform::ResolvePath(file);
    ASSERT_TRUE(path) << file;
    EXPECT_TRUE(std::filesystem::is_regular_file(*path)) << file;
  }
  // The environment belongs to the whole process, so the build's folders would otherwise reach
  // tests that run later.
  zb::testing::UnsetEnv("ZELBAR_DATA");
  zb::testing::UnsetEnv("ZELBAR_WINDIR");
}

}  // namespace
}  // namespace zb::tts
