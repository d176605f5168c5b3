/*
 * Runs the waits on a virtual clock with a fake console, the "null" audio device and an engine
 * whose answers the test controls, so waiting times can be compared to the millisecond. Sound
 * queues one second on the device and Engine makes a test engine active; each test then checks how
 * far the clock moved, what is still queued and what the engine was asked.
 */
#include "speech/waits.h"

#include <gtest/gtest.h>

#include <vector>

#include "console_link/console_link.h"
#include "console_link/testing/fake_console.h"
#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"
#include "sound/wav_player.h"
#include "speech/engine.h"

namespace zb {
namespace {

using zb::testing::FakeConsoleKeyCount;
using zb::testing::FakeConsoleOtherMessages;
using zb::testing::FakeConsolePressKey;
using zb::testing::FakeConsoleReset;
using zb::testing::FakeConsoleTypeAt;

// An engine that speaks for as long as the test says.
class TestEngine : public SpeechEngineAdapter {
 public:
  // The engine keeps references to the fixture's members, so a test can change the answer and read
  // the counts after ownership has passed to InstallSpeechEngine.
  explicit TestEngine(bool& speaking, std::vector<int32_t>& questions, int& silences)
      : speaking_(speaking), questions_(questions), silences_(silences) {}
  bool Start(int32_t, int32_t, int32_t, std::string_view) override { return true; }
  void Finish() override {}
  void Speak(std::string_view) override {}
  bool IsSpeaking(int32_t flag) override {
    questions_.push_back(flag);
    return speaking_;
  }
  void Silence() override {
    ++silences_;
    // Once silenced it answers that it is not speaking, so a wait on it can end.
    speaking_ = false;
  }

 private:
  bool& speaking_;
  std::vector<int32_t>& questions_;
  int& silences_;
};

class Waits : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::UseVirtualClock();
    FakeConsoleReset();
    ASSERT_TRUE(platform::SelectAudioBackend("null"));
    WavPlayerInitialise();
    SpeechWaitsInitialise();
    SpeechEngineInitialise();
  }
  void TearDown() override {
    StopWave();
    for (auto route : {EngineRoute::kZuvraTts, EngineRoute::kSapi5}) {
      // The engines refer to members of this fixture and must be gone before it is destroyed.
      InstallSpeechEngine(route, nullptr);
    }
  }
  // Makes an engine of the type active.
  void Engine(int32_t type) {
    const auto route = RouteForEngineType(type);
    InstallSpeechEngine(route, std::make_unique<TestEngine>(speaking_, questions_, silences_));
    ASSERT_TRUE(SpeechEngineStart(0, 0, 0, type, ""));
    // Questions asked while starting do not count; tests compare the list exactly.
    questions_.clear();
    // The waits go by their own flags, so the engine's activity and type are entered here as well.
    SetEngineActive(true);
    SetServiceEngineType(type);
  }
  // One second of sound queued on the device.
  void Sound() { ASSERT_EQ(PlayPcm(std::vector<uint8_t>(11025, 128), 11025, 8, 1), 0); }

  bool speaking_ = false;
  std::vector<int32_t> questions_;
  int silences_ = 0;
};

TEST_F(Waits, NothingPlayingAndNoEngineIsNotBusy) {
  EXPECT_FALSE(SpeechBusy());
  Sound();
  EXPECT_TRUE(SpeechBusy());
  const int64_t start = platform::ClockMs();
  WaitWhileSpeechBusy();
  // 11025 samples at 11025 a second last exactly 1000 ms.
  EXPECT_EQ(platform::ClockMs(), start + 1000);
  EXPECT_FALSE(SpeechBusy());
}

TEST_F(Waits, AWaitingKeyStopsAllSoundAndStaysWaiting) {
  Sound();
  FakeConsolePressKey('a');
  EXPECT_FALSE(SpeechBusy());
  EXPECT_EQ(QueuedWaveBlocks(), 0);
  // The key is seen but not read, so whoever reads the console next still gets it.
  EXPECT_EQ(FakeConsoleKeyCount(), 1u);
  EXPECT_TRUE(StopRequested());
  // The stop posted its wake-up message to the console window.
  Console().PumpAllMessages();
  ASSERT_FALSE(FakeConsoleOtherMessages().empty());
  EXPECT_EQ(FakeConsoleOtherMessages().back().id, kStopSpeechMessage);
  EXPECT_EQ(FakeConsoleOtherMessages().back().window, Console().Window());
}

TEST_F(Waits, AKeyEndsAWaitEarly) {
  Sound();
  const int64_t start = platform::ClockMs();
  FakeConsoleTypeAt(start + 300, 'k');
  WaitWhileSpeechBusy();
  // The wait ends at the key's 300 ms, not at the sound's 1000, and the rest of the sound is
  // dropped.
  EXPECT_EQ(platform::ClockMs(), start + 300);
  EXPECT_EQ(QueuedWaveBlocks(), 0);
}

TEST_F(Waits, AnActiveEngineSpeakingWithoutSoundQueuedIsBusy) {
  Engine(5);
  speaking_ = true;
  EXPECT_TRUE(SpeechBusy());
  // One busy test asks the engine once, with flag 0.
  EXPECT_EQ(questions_, (std::vector<int32_t>{0}));
  speaking_ = false;
  EXPECT_FALSE(SpeechBusy());
  // While wave-out sound plays the engine is not asked.
  questions_.clear();
  Sound();
  EXPECT_TRUE(SpeechBusy());
  EXPECT_TRUE(questions_.empty());
}

TEST_F(Waits, StopSilencesTheEngineWhenItSpeaksAndTheOwnEngineAlways) {
  struct Case {
    int32_t type;
    bool speaking;
    int silences;
  };
  // Type 3 is silenced even when it says it is not speaking; type 5 with the same answer is left
  // alone, hence 0 in the third case.
  const Case cases[] = {{3, false, 1}, {3, true, 1}, {5, false, 0}, {5, true, 1}};
  for (const Case& c : cases) {
    // The fixture is set up again for each case, so the stop flag and the queued sound of the
    // previous one do not carry over.
    SetUp();
    Engine(c.type);
    speaking_ = c.speaking;
    silences_ = 0;
    StopSpeech();
    EXPECT_EQ(silences_, c.silences) << c.type << " " << c.speaking;
  }
}

TEST_F(Waits, PendingSpeechIsWaitedForOnce) {
  // Pending is on straight after initialising, before any text was handed over.
  EXPECT_TRUE(EnginePending());
  Sound();
  const int64_t start = platform::ClockMs();
  WaitPendingSpeech();
  EXPECT_EQ(platform::ClockMs(), start + 1000);
  EXPECT_FALSE(EnginePending());
  Sound();
  WaitPendingSpeech();  // nothing pending: returns with the sound still playing
  // The clock has not moved since the first wait, and the new second of sound is still queued.
  EXPECT_EQ(platform::ClockMs(), start + 1000);
  EXPECT_EQ(QueuedWaveBlocks(), 1);
}

}  // namespace
}  // namespace zb
