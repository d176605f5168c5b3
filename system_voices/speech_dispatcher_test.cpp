// The adapter of the other EngineTypes with a real speech-dispatcher: a
// private one the test starts in a temporary folder and stops by its pid.
// Every wait is bounded: a watchdog types a key after a while, which ends
// any speech wait, and the test then fails on the time it took.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "console_link/console_link.h"
#include "console_link/testing/fake_console.h"
#include "platform/system/clock.h"
#include "sound/wav_player.h"
#include "speech/engine.h"
#include "speech/waits.h"
#include "system_voices/sapi4_engine.h"
#include "system_voices/speech_dispatcher_api.h"
#include "system_voices/testing/private_speech_dispatcher.h"
#include "tests/temp_folder.h"

namespace zb {
namespace {

using platform::ApiResult;
using zb::testing::PrivateSpeechDispatcher;
using zb::testing::TempFolder;

constexpr auto kWatchdog = std::chrono::seconds(20);

// Types a key on the console after a while of real time, unless let go
// first.
class Watchdog {
 public:
  Watchdog()
      : thread_([this] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, kWatchdog, [this] { return stop_; })) {
            fired_ = true;
            platform::Post(Console().Window(), 0x0102, 'w');
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    done_.notify_all();
    thread_.join();
  }
  bool Fired() const { return fired_; }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool stop_ = false;
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

// Sinks that count what they are told.
struct Counts {
  int started = 0, done = 0, audio_start = 0, audio_stop = 0;
};

class CountingBufSink : public platform::TtsBufNotifySink {
 public:
  explicit CountingBufSink(Counts& c) : c_(c) {}
  ApiResult TextDataDone(uint64_t, uint32_t) override {
    ++c_.done;
    return ApiResult::kOk;
  }
  ApiResult TextDataStarted(uint64_t) override {
    ++c_.started;
    return ApiResult::kOk;
  }

 private:
  Counts& c_;
};

class CountingNotifySink : public platform::TtsNotifySink {
 public:
  explicit CountingNotifySink(Counts& c) : c_(c) {}
  ApiResult AudioStart(uint64_t) override {
    ++c_.audio_start;
    return ApiResult::kOk;
  }
  ApiResult AudioStop(uint64_t) override {
    ++c_.audio_stop;
    return ApiResult::kOk;
  }

 private:
  Counts& c_;
};

class SpeechDispatcher : public ::testing::Test {
 protected:
  void SetUp() override {
    if (PrivateSpeechDispatcher::Program().empty()) {
      GTEST_SKIP() << "speech-dispatcher is not installed: no daemon to test against";
    }
    zb::testing::FakeConsoleReset();
    WavPlayerInitialise();
    SpeechEngineInitialise();
    SpeechWaitsInitialise();
  }
  void TearDown() override { InstallSpeechEngine(EngineRoute::kSapi4, nullptr); }

  void StartDaemon(
      PrivateSpeechDispatcher::Module module = PrivateSpeechDispatcher::Module::kDummy) {
    daemon_ = std::make_unique<PrivateSpeechDispatcher>(dir_, module);
    ASSERT_EQ(daemon_->Why(), "");
  }

  // The engine of the service's first mode, its output going to an audio
  // destination.
  void SelectFirstMode(std::shared_ptr<platform::TtsCentral>& central) {
    const auto modes = api_->CreateTtsEnum();
    ASSERT_TRUE(modes);
    platform::TtsModeInfo mode;
    ASSERT_EQ(modes->Next(mode), ApiResult::kOk);
    ASSERT_EQ(modes->Select(mode.mode_id, central, api_->CreateAudioDestination()), ApiResult::kOk);
  }

  // The adapter installed and started as the speech service starts type 4.
  void StartAdapter() {
    InstallSpeechEngine(EngineRoute::kSapi4, std::make_unique<Sapi4Engine>(api_));
    ASSERT_TRUE(SpeechEngineStart(1, 0, 0, 4, ""));
    SetEngineActive(true);
    SetServiceEngineType(4);
  }

  // Serves messages until done answers true (or the watchdog fires).
  template <class Done>
  static void ServeUntil(Done done) {
    const Watchdog watchdog;
    while (!done() && !watchdog.Fired()) {
      Console().PumpAllMessages();
      if (done()) break;
      platform::WaitMessage();
    }
    Console().PumpAllMessages();
    EXPECT_FALSE(watchdog.Fired());
  }

  TempFolder dir_;
  std::unique_ptr<PrivateSpeechDispatcher> daemon_;
  std::shared_ptr<platform::TtsApi> api_ =
      platform::SpeechDispatcherTtsApi([] { return Console().Window(); });
};

TEST_F(SpeechDispatcher, WithoutTheServiceNothingCanBeCreated) {
  platform::UseVirtualClock();  // a headless run starts no service of its own
  ::setenv("SPEECHD_ADDRESS", ("unix_socket:" + (dir_ / "none").string()).c_str(), 1);
  EXPECT_FALSE(api_->CreateTtsEnum());
  Sapi4Engine engine(api_);
  EXPECT_FALSE(engine.Start(1, 0, 0, ""));
}

TEST_F(SpeechDispatcher, TheModesAreTheServicesVoices) {
  StartDaemon();
  const auto modes = api_->CreateTtsEnum();
  ASSERT_TRUE(modes);
  ASSERT_EQ(modes->Reset(), ApiResult::kOk);
  platform::TtsModeInfo mode;
  ASSERT_EQ(modes->Next(mode), ApiResult::kOk);
  EXPECT_EQ(mode.mode_id, 1u);
  EXPECT_EQ(mode.module, "dummy");
  EXPECT_EQ(mode.voice, "dummy");
  EXPECT_EQ(mode.Name(), "dummy: dummy");
  EXPECT_EQ(modes->Next(mode), ApiResult::kFalse);
  ASSERT_EQ(modes->Reset(), ApiResult::kOk);
  EXPECT_EQ(modes->Next(mode), ApiResult::kOk);
  std::shared_ptr<platform::TtsCentral> central;
  EXPECT_EQ(modes->Select(2, central, api_->CreateAudioDestination()), ApiResult::kFailed);
  EXPECT_EQ(modes->Select(1, central, nullptr), ApiResult::kFailed);
  EXPECT_FALSE(central);
}

TEST_F(SpeechDispatcher, TextsAreQueuedAndReportedOnTheGuiThread) {
  StartDaemon();
  std::shared_ptr<platform::TtsCentral> central;
  ASSERT_NO_FATAL_FAILURE(SelectFirstMode(central));
  Counts counts;
  uint32_t key = 0;
  ASSERT_EQ(central->Register(std::make_shared<CountingNotifySink>(counts), key), ApiResult::kOk);
  const auto sink = std::make_shared<CountingBufSink>(counts);
  for (const char* text : {"Bom dia.", "Boa noite.", "At\xE9 logo."}) {
    const std::string data = std::string(text) + '\0';
    ASSERT_EQ(central->TextData(platform::kCharsetText, 0, data, sink), ApiResult::kOk);
  }
  // Started at once; audio started once for the three.
  EXPECT_EQ(counts.started, 3);
  EXPECT_EQ(counts.audio_start, 1);
  ServeUntil([&] { return counts.done == 3; });
  EXPECT_EQ(counts.done, 3);
  EXPECT_EQ(counts.audio_stop, 1);

  const std::string tagged = std::string("x") + '\0';
  EXPECT_EQ(central->TextData(platform::kCharsetText, 1, tagged, sink), ApiResult::kFailed);
  EXPECT_EQ(central->TextData(1, 0, tagged, sink), ApiResult::kFailed);

  const auto attributes = central->QueryAttributes();
  ASSERT_TRUE(attributes);
  EXPECT_EQ(attributes->SpeedSet(static_cast<uint32_t>(-40)), ApiResult::kOk);
  EXPECT_EQ(attributes->SpeedSet(150), ApiResult::kFailed);
  EXPECT_EQ(attributes->PitchSet(static_cast<uint16_t>(-100)), ApiResult::kOk);
  EXPECT_EQ(attributes->PitchSet(101), ApiResult::kFailed);
  EXPECT_EQ(central->UnRegister(key), ApiResult::kOk);
  EXPECT_EQ(central->UnRegister(key), ApiResult::kFailed);
}

TEST_F(SpeechDispatcher, AResetDropsTheQueueAndItsLateReportsAreAbsorbed) {
  StartDaemon();
  std::shared_ptr<platform::TtsCentral> central;
  ASSERT_NO_FATAL_FAILURE(SelectFirstMode(central));
  Counts counts;
  uint32_t key = 0;
  ASSERT_EQ(central->Register(std::make_shared<CountingNotifySink>(counts), key), ApiResult::kOk);
  const auto sink = std::make_shared<CountingBufSink>(counts);
  for (int i = 0; i < 10; ++i) {
    const std::string data = "Texto n\xFAmero " + std::to_string(i) + '\0';
    ASSERT_EQ(central->TextData(platform::kCharsetText, 0, data, sink), ApiResult::kOk);
  }
  EXPECT_EQ(central->AudioReset(), ApiResult::kOk);
  // A text after the reset is reported as usual; the service's reports of
  // the ten come before its end, and are absorbed.
  const std::string last = std::string("Fim.") + '\0';
  ASSERT_EQ(central->TextData(platform::kCharsetText, 0, last, sink), ApiResult::kOk);
  EXPECT_EQ(counts.started, 11);
  EXPECT_EQ(counts.audio_start, 2);
  ServeUntil([&] { return counts.done > 0; });
  EXPECT_EQ(counts.done, 1);
  EXPECT_EQ(counts.audio_stop, 1);
}

TEST_F(SpeechDispatcher, TheServiceGoingAwayEndsEveryQueuedText) {
  StartDaemon(PrivateSpeechDispatcher::Module::kEspeakNg);
  std::shared_ptr<platform::TtsCentral> central;
  ASSERT_NO_FATAL_FAILURE(SelectFirstMode(central));
  Counts counts;
  const auto sink = std::make_shared<CountingBufSink>(counts);
  std::string text;
  for (int i = 0; i < 200; ++i) text += "Uma frase bastante longa para falar. ";
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(central->TextData(platform::kCharsetText, 0, text + '\0', sink), ApiResult::kOk);
  }
  daemon_->Stop();
  ServeUntil([&] { return counts.done == 3; });
  EXPECT_EQ(counts.done, 3);
  const std::string more = std::string("Mais.") + '\0';
  EXPECT_EQ(central->TextData(platform::kCharsetText, 0, more, sink), ApiResult::kFailed);
}

TEST_F(SpeechDispatcher, BrazilianPortugueseVoicesComeFirst) {
  StartDaemon(PrivateSpeechDispatcher::Module::kEspeakNg);
  const auto modes = api_->CreateTtsEnum();
  ASSERT_TRUE(modes);
  platform::TtsModeInfo mode;
  ASSERT_EQ(modes->Next(mode), ApiResult::kOk);
  EXPECT_EQ(mode.module, "espeak-ng");
  EXPECT_EQ(mode.voice, "Portuguese (Brazil)");
  EXPECT_EQ(mode.language, "pt-BR");
  int count = 1;
  bool past = false;
  while (modes->Next(mode) == ApiResult::kOk) {
    ++count;
    const bool brazilian = mode.language == "pt-BR";
    EXPECT_FALSE(past && brazilian) << mode.voice;
    past = past || !brazilian;
  }
  EXPECT_GT(count, 100);
  // Fetched once: a second enumerator answers the same at once.
  const auto again = api_->CreateTtsEnum();
  ASSERT_TRUE(again);
  ASSERT_EQ(again->Next(mode), ApiResult::kOk);
  EXPECT_EQ(mode.voice, "Portuguese (Brazil)");
}

// The adapter as the speech service drives it, on the virtual clock of a
// headless run: the waits block in real time for the service's reports.
TEST_F(SpeechDispatcher, TheAdapterSpeaksAndTheWaitsFollowTheService) {
  StartDaemon();
  platform::UseVirtualClock();
  ASSERT_NO_FATAL_FAILURE(StartAdapter());
  const Watchdog watchdog;
  for (const char* text : {"Assim falou o vozaviv.", "7", "Fim."}) {
    SpeechEngineSpeak(text);
    SetEnginePending(true);
    EXPECT_TRUE(SpeechEngineIsSpeaking(0)) << text;
    WaitPendingSpeech();
    EXPECT_FALSE(SpeechEngineIsSpeaking(0)) << text;
  }
  EXPECT_FALSE(watchdog.Fired());
  SpeechEngineFinish();
}

// Frozen after the start: the text's sending does not come back in time, so
// the wait for it ends (the watchdog never fires) and nothing more is sent.
TEST_F(SpeechDispatcher, AServiceFrozenAfterTheStartDoesNotHoldTheWaits) {
  StartDaemon();
  platform::UseVirtualClock();
  ASSERT_NO_FATAL_FAILURE(StartAdapter());
  ASSERT_EQ(::kill(daemon_->Pid(), SIGSTOP), 0);
  const Watchdog watchdog;
  SpeechEngineSpeak("Assim falou o vozaviv.");
  SetEnginePending(true);
  WaitPendingSpeech();
  EXPECT_FALSE(SpeechEngineIsSpeaking(0));
  SpeechEngineSpeak("Fim.");
  EXPECT_FALSE(SpeechEngineIsSpeaking(0));
  EXPECT_FALSE(watchdog.Fired());
  SpeechEngineFinish();
  ::kill(daemon_->Pid(), SIGCONT);
}

TEST_F(SpeechDispatcher, AKeySilencesTheServiceAtOnce) {
  StartDaemon(PrivateSpeechDispatcher::Module::kEspeakNg);
  platform::UseVirtualClock();
  ASSERT_NO_FATAL_FAILURE(StartAdapter());
  std::string text;
  for (int i = 0; i < 300; ++i) text += "Uma frase bastante longa para falar. ";
  SpeechEngineSpeak(text);
  SetEnginePending(true);
  ASSERT_TRUE(SpeechEngineIsSpeaking(0));
  zb::testing::FakeConsolePressKey('x');
  const auto start = std::chrono::steady_clock::now();
  WaitPendingSpeech();
  EXPECT_FALSE(SpeechEngineIsSpeaking(0));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // The service's late reports, coming in real time, change nothing.
  for (int i = 0; i < 5; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(SpeechEngineIsSpeaking(0));
  }
  SpeechEngineFinish();
}

}  // namespace
}  // namespace zb
