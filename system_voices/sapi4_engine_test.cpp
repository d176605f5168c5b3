// The first system-voice adapter against a scripted engine-mode API, on the
// virtual clock with the stand-in console.
#include "system_voices/sapi4_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "console_link/console_link.h"
#include "console_link/testing/fake_console.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "sound/wav_player.h"
#include "speech/engine.h"
#include "speech/waits.h"
#include "tests/temp_folder.h"

namespace zb {
namespace {

using platform::ApiResult;
using zb::testing::FakeConsoleDelays;
using zb::testing::FakeConsoleKeyCount;
using zb::testing::FakeConsolePressKey;
using zb::testing::FakeConsoleReset;
using zb::testing::FakeConsoleTypeAt;

// Messages of the scripted engine's own notifications, served by a hook as
// the real engine's are.
constexpr uint32_t kFakeTextDone = 0x8101;
// A message apart from the text's end, so that audio can go on after its text is done.
constexpr uint32_t kFakeAudioStop = 0x8102;

// What the scripted API is told to do, and what it saw.
struct Script {
  // A mode's id is its place in this list plus one: "dois" has id 2.
  std::vector<std::string> modes = {"um", "dois", "tres"};
  // Each switch makes one step of Start fail, apart from text_data_fails, which makes the engine
  // refuse a text.
  bool destination_fails = false;
  bool enumerator_fails = false;
  bool next_fails = false;
  bool select_fails = false;
  bool register_fails = false;
  bool attributes_fail = false;
  bool text_data_fails = false;
  std::string folder_while_selecting;  // an engine that changes the current folder
  // Speaking by itself: each text starts at once, ends after speak_ms and
  // its audio stops audio_tail_ms later.
  bool automatic = false;
  int64_t speak_ms = 100;
  int64_t audio_tail_ms = 30;

  // Each call under its name, most with their arguments, in the order made. Tests compare these
  // strings exactly.
  std::vector<std::string> calls;
  std::vector<std::string> texts;  // as handed over, up to the zero
  std::vector<size_t> sizes;       // the data's size, zero included
  // Held here so that a test can play the engine's part and send notifications itself.
  std::shared_ptr<platform::TtsNotifySink> notify_sink;
  std::shared_ptr<platform::TtsBufNotifySink> text_sink;
  // Weak, so that watching an object does not keep it alive; expired then means that the adapter
  // has let go of it.
  std::weak_ptr<void> destination, enumerator, central;
  // Handles of the end messages posted for texts, kept so that AudioReset can cancel them.
  std::vector<uint64_t> scheduled;
};

// The fakes and the message hooks, whose lambdas capture nothing, reach the script through this
// pointer. The fakes use it unchecked, so no call may reach them before SetUp sets it or after
// TearDown clears it.
Script* g_script = nullptr;

class FakeDestination : public platform::AudioMultiMediaDevice {};

class FakeAttributes : public platform::TtsAttributes {
 public:
  ApiResult SpeedSet(uint32_t speed) override {
    g_script->calls.push_back("SpeedSet " + std::to_string(speed));
    return ApiResult::kOk;
  }
  ApiResult PitchSet(uint16_t pitch) override {
    g_script->calls.push_back("PitchSet " + std::to_string(pitch));
    return ApiResult::kOk;
  }
};

class FakeCentral : public platform::TtsCentral {
 public:
  explicit FakeCentral(std::string mode) : mode_(std::move(mode)) {}
  ApiResult Register(std::shared_ptr<platform::TtsNotifySink> sink, uint32_t& key) override {
    g_script->calls.push_back("Register");
    // Fails after noting the call but before keeping the sink, so a refused registration leaves no
    // sink behind.
    if (g_script->register_fails) return ApiResult::kFailed;
    g_script->notify_sink = std::move(sink);
    // An arbitrary key that tests look for again as "UnRegister 77".
    key = 77;
    return ApiResult::kOk;
  }
  ApiResult UnRegister(uint32_t key) override {
    g_script->calls.push_back("UnRegister " + std::to_string(key));
    // From here on the audio hook finds no sink and does nothing.
    g_script->notify_sink.reset();
    return ApiResult::kOk;
  }
  ApiResult TextData(uint32_t character_set, uint32_t flags, std::span<const char> data,
                     std::shared_ptr<platform::TtsBufNotifySink> sink) override {
    g_script->calls.push_back("TextData " + std::to_string(character_set) + " " +
                              std::to_string(flags) + " " + mode_);
    // Reads up to the first zero, so the data must carry its own; the size is noted separately to
    // show that the zero was counted.
    g_script->texts.emplace_back(data.data());
    g_script->sizes.push_back(data.size());
    g_script->text_sink = sink;
    // The text is noted before the refusal, so refused texts appear in texts too.
    if (g_script->text_data_fails) return ApiResult::kFailed;
    if (g_script->automatic) {
      const int64_t now = platform::ClockMs();
      // The start is reported from within TextData, so the adapter counts the text before its
      // Speak returns. The two ends come later as messages: by default 100 ms on for the text and
      // 130 ms on for the audio.
      sink->TextDataStarted(static_cast<uint64_t>(now));
      if (g_script->notify_sink) g_script->notify_sink->AudioStart(static_cast<uint64_t>(now));
      g_script->scheduled.push_back(platform::PostAt(now + g_script->speak_ms, 0, kFakeTextDone));
      g_script->scheduled.push_back(
          platform::PostAt(now + g_script->speak_ms + g_script->audio_tail_ms, 0, kFakeAudioStop));
    }
    return ApiResult::kOk;
  }
  ApiResult AudioReset() override {
    g_script->calls.push_back("AudioReset");
    // Without this, the ends of a text already cut off would arrive during the next one and be
    // taken for its own.
    for (uint64_t handle : g_script->scheduled) platform::CancelScheduled(handle);
    g_script->scheduled.clear();
    return ApiResult::kOk;
  }
  std::shared_ptr<platform::TtsAttributes> QueryAttributes() override {
    g_script->calls.push_back("QueryAttributes");
    // The adapter has registered its sink by now, so this failure also tests the unregistering.
    if (g_script->attributes_fail) return nullptr;
    return std::make_shared<FakeAttributes>();
  }

 private:
  std::string mode_;
};

class FakeEnum : public platform::TtsEnum {
 public:
  ApiResult Reset() override {
    g_script->calls.push_back("Reset");
    next_ = 0;
    return ApiResult::kOk;
  }
  ApiResult Next(platform::TtsModeInfo& mode) override {
    g_script->calls.push_back("Next");
    if (g_script->next_fails) return ApiResult::kFailed;
    // The end of the list is kFalse and not kFailed. The adapter keeps the last mode on the first
    // and gives up on the second.
    if (next_ >= g_script->modes.size()) return ApiResult::kFalse;
    mode = platform::TtsModeInfo{static_cast<uint32_t>(next_ + 1), "fake", g_script->modes[next_],
                                 "pt-BR", "none"};
    ++next_;
    return ApiResult::kOk;
  }
  ApiResult Select(uint32_t mode_id, std::shared_ptr<platform::TtsCentral>& central,
                   std::shared_ptr<platform::AudioMultiMediaDevice> destination) override {
    g_script->calls.push_back("Select " + std::to_string(mode_id) +
                              (destination ? " to the destination" : " to nothing"));
    if (!g_script->folder_while_selecting.empty()) {
      // Done before the failure below, so that a Start that fails here must restore the folder as
      // well.
      platform::SetCurrentFolder(g_script->folder_while_selecting);
    }
    if (g_script->select_fails) return ApiResult::kFailed;
    // Turns the id back into an index; at throws on an id that Next did not give out.
    auto made = std::make_shared<FakeCentral>(g_script->modes.at(mode_id - 1));
    g_script->central = made;
    central = made;
    return ApiResult::kOk;
  }

 private:
  size_t next_ = 0;
};

class FakeApi : public platform::TtsApi {
 public:
  std::shared_ptr<platform::AudioMultiMediaDevice> CreateAudioDestination() override {
    g_script->calls.push_back("CreateAudioDestination");
    if (g_script->destination_fails) return nullptr;
    auto made = std::make_shared<FakeDestination>();
    g_script->destination = made;
    return made;
  }
  std::shared_ptr<platform::TtsEnum> CreateTtsEnum() override {
    g_script->calls.push_back("CreateTtsEnum");
    if (g_script->enumerator_fails) return nullptr;
    auto made = std::make_shared<FakeEnum>();
    g_script->enumerator = made;
    return made;
  }
};

class Sapi4 : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::UseVirtualClock();
    FakeConsoleReset();
    WavPlayerInitialise();
    SpeechEngineInitialise();
    SpeechWaitsInitialise();
    // Set before any call can reach a fake.
    g_script = &script_;
    // The sink is looked up when the message is delivered, not when it was posted, so the hook
    // serves whichever text came last.
    platform::SetMessageHook(kFakeTextDone, [](const platform::Message&) {
      if (g_script->text_sink) g_script->text_sink->TextDataDone(0, 0);
    });
    platform::SetMessageHook(kFakeAudioStop, [](const platform::Message&) {
      if (g_script->notify_sink) g_script->notify_sink->AudioStop(0);
    });
    engine_ = std::make_unique<Sapi4Engine>(std::make_shared<FakeApi>());
  }
  void TearDown() override {
    // Goes before g_script is cleared: the adapter's destructor may call UnRegister, and the fake
    // notes that in the script.
    engine_.reset();
    // Takes out an engine that a test handed to the dispatcher, again while g_script still stands.
    InstallSpeechEngine(EngineRoute::kSapi4, nullptr);
    g_script = nullptr;
  }

  // Start, and the calls it made from the first Select on.
  std::string SelectAfterStart(int32_t voice) {
    // Clearing first lets Count speak of this Start alone after the call.
    script_.calls.clear();
    EXPECT_TRUE(engine_->Start(voice, 0, 0, ""));
    for (const std::string& c : script_.calls) {
      // Searching backwards from position 0 can match only at the start, which makes this a test
      // for a prefix.
      if (c.rfind("Select", 0) == 0) return c;
    }
    return "no Select";
  }

  int Count(const std::string& call) const {
    // Compares whole strings: "Register" does not count "UnRegister 77", and calls with arguments
    // must be given with them.
    return static_cast<int>(std::count(script_.calls.begin(), script_.calls.end(), call));
  }

  Script script_;
  std::unique_ptr<Sapi4Engine> engine_;
};

TEST_F(Sapi4, VoiceNumbersChooseTheModeInEnumerationOrder) {
  // 0 and 1 the first; a number past the last mode gives the last.
  EXPECT_EQ(SelectAfterStart(0), "Select 1 to the destination");
  // Voice 0 is raised to 1, so a single Next is enough.
  EXPECT_EQ(Count("Next"), 1);
  EXPECT_EQ(SelectAfterStart(1), "Select 1 to the destination");
  EXPECT_EQ(SelectAfterStart(2), "Select 2 to the destination");
  EXPECT_EQ(Count("Next"), 2);
  EXPECT_EQ(SelectAfterStart(4), "Select 3 to the destination");
  // Three calls deliver modes and the fourth meets the end; the mode selected is the last one
  // delivered.
  EXPECT_EQ(Count("Next"), 4);
  EXPECT_EQ(SelectAfterStart(7), "Select 3 to the destination");
  EXPECT_EQ(Count("Next"), 4);  // the end of the enumeration is not asked for again
  // With a Next for each number, this would go on for two billion calls.
  EXPECT_EQ(SelectAfterStart(2000000000), "Select 3 to the destination");
}

TEST_F(Sapi4, StartCreatesInOrderAndSetsOnlyRateAndPitchThatAreNotZero) {
  // Voice 2 takes two calls of Next. The pitch -5 is passed as an unsigned 16-bit number: 65536 -
  // 5 = 65531.
  EXPECT_TRUE(engine_->Start(2, 150, -5, ""));
  const std::vector<std::string> expected = {"CreateAudioDestination",
                                             "CreateTtsEnum",
                                             "Reset",
                                             "Next",
                                             "Next",
                                             "Select 2 to the destination",
                                             "Register",
                                             "QueryAttributes",
                                             "SpeedSet 150",
                                             "PitchSet 65531"};
  EXPECT_EQ(script_.calls, expected);
  EXPECT_FALSE(engine_->IsSpeaking(1));
  EXPECT_FALSE(engine_->IsSpeaking(0));

  script_.calls.clear();
  EXPECT_TRUE(engine_->Start(1, 0, 0, ""));
  EXPECT_EQ(Count("SpeedSet 0"), 0);
  EXPECT_EQ(Count("PitchSet 0"), 0);
  // The attributes are asked for even with nothing to set, so an engine without them fails Start
  // in any case.
  EXPECT_EQ(Count("QueryAttributes"), 1);
}

TEST_F(Sapi4, WithoutAnyModeStartFailsAndReleasesWhatItMade) {
  script_.modes.clear();
  EXPECT_FALSE(engine_->Start(1, 0, 0, ""));
  // The one call answers kFalse, which is no failure in itself; Start fails because no mode was
  // delivered.
  EXPECT_EQ(Count("Next"), 1);
  EXPECT_EQ(Count("Select 1 to the destination"), 0);
  EXPECT_TRUE(script_.destination.expired());
  EXPECT_TRUE(script_.enumerator.expired());
}

TEST_F(Sapi4, EachFailingStepAnswersFalseAndReleasesEverything) {
  // Pointers to the switches, so that one body serves each failing step in the order in which
  // Start reaches them.
  for (bool Script::*step :
       {&Script::destination_fails, &Script::enumerator_fails, &Script::next_fails,
        &Script::select_fails, &Script::register_fails, &Script::attributes_fail}) {
    // Assigned in place, so g_script still points to the right object and nothing remains of the
    // step before.
    script_ = Script{};
    script_.*step = true;
    EXPECT_FALSE(engine_->Start(1, 10, 10, ""));
    // A weak pointer that was never set also counts as expired, so these lines hold for steps that
    // fail before the object is made.
    EXPECT_TRUE(script_.destination.expired());
    EXPECT_TRUE(script_.enumerator.expired());
    EXPECT_TRUE(script_.central.expired());
    EXPECT_EQ(Count("SpeedSet 10"), 0);
    // A failed Start leaves no engine, and Speak then drops the text before TextData.
    engine_->Speak("nada");
    EXPECT_TRUE(script_.texts.empty());
  }
  // A failure after the registration also unregisters.
  script_ = Script{};
  script_.attributes_fail = true;
  EXPECT_FALSE(engine_->Start(1, 0, 0, ""));
  // The key given out by Register must come back. The sink is held by the adapter only once
  // registered, which is how the release knows that there is something to undo.
  EXPECT_EQ(Count("UnRegister 77"), 1);
}

TEST_F(Sapi4, StartSetsTheCurrentFolderBack) {
  zb::testing::TempFolder dir;
  const std::string before = platform::CurrentFolder();
  script_.folder_while_selecting = "Z:" + dir.path().string();
  EXPECT_TRUE(engine_->Start(1, 0, 0, ""));
  EXPECT_EQ(platform::CurrentFolder(), before);
  // The folder to change to is still set, so this Start changes it too and then fails.
  script_.select_fails = true;
  EXPECT_FALSE(engine_->Start(1, 0, 0, ""));
  EXPECT_EQ(platform::CurrentFolder(), before);
}

TEST_F(Sapi4, SpeakTrimsAndSendsTheTextWithItsZero) {
  ASSERT_TRUE(engine_->Start(1, 0, 0, ""));
  // Nothing is left after trimming, so the engine is not called.
  engine_->Speak("  \t  ");
  engine_->Speak("");
  EXPECT_TRUE(script_.texts.empty());
  engine_->Speak(" \r\nBom dia. \x01");
  engine_->Speak("7");
  // The blanks go before the check for a lone digit, so this becomes "5."; the two digits of "12"
  // stay as they are.
  engine_->Speak(" 5 ");
  engine_->Speak("12");
  const std::vector<std::string> texts = {"Bom dia.", "7.", "5.", "12"};
  EXPECT_EQ(script_.texts, texts);
  // "Bom dia." has 8 characters and its zero makes 9; the others have 2 and make 3.
  const std::vector<size_t> sizes = {9, 3, 3, 3};
  EXPECT_EQ(script_.sizes, sizes);
  EXPECT_EQ(Count("TextData 0 0 um"), 4);
}

TEST_F(Sapi4, ALongTextIsCutToTheBuffer) {
  ASSERT_TRUE(engine_->Start(1, 0, 0, ""));
  engine_->Speak(std::string(70000, 'a'));
  ASSERT_EQ(script_.sizes.size(), 1u);
  // The zero counts towards the 64000, which leaves 63999 of the 70000 characters.
  EXPECT_EQ(script_.sizes[0], 64000u);
  EXPECT_EQ(script_.texts[0], std::string(63999, 'a'));
}

TEST_F(Sapi4, AWaitingKeyStopsTheTextAndStaysWaiting) {
  ASSERT_TRUE(engine_->Start(1, 0, 0, ""));
  // Speak looks at the key without reading it, so it is still there for whoever wants it. The text
  // is held back only while KeyStopsPlayback is true, which this test expects after SetUp.
  FakeConsolePressKey('x');
  engine_->Speak("Bom dia");
  EXPECT_TRUE(script_.texts.empty());
  EXPECT_EQ(FakeConsoleKeyCount(), 1u);
}

TEST_F(Sapi4, WithoutAnEngineNothingIsSpoken) {
  // No Start has been made, so the adapter has no engine yet.
  engine_->Speak("Bom dia");
  EXPECT_TRUE(script_.texts.empty());
  script_.select_fails = true;
  EXPECT_FALSE(engine_->Start(1, 0, 0, ""));
  engine_->Speak("Bom dia");
  EXPECT_TRUE(script_.texts.empty());
}

TEST_F(Sapi4, IsSpeakingOneAsksForTextsZeroAlsoForAudio) {
  ASSERT_TRUE(engine_->Start(1, 0, 0, ""));
  engine_->Speak("Bom dia");
  ASSERT_TRUE(script_.text_sink && script_.notify_sink);
  // The script is not automatic here, so the test sends the notifications and chooses their order.
  script_.text_sink->TextDataStarted(0);
  script_.notify_sink->AudioStart(0);
  EXPECT_TRUE(engine_->IsSpeaking(1));
  EXPECT_TRUE(engine_->IsSpeaking(0));
  script_.text_sink->TextDataDone(0, 0);
  // The text is done but its audio still plays: 1 asks for the count of texts alone, 0 for either.
  EXPECT_FALSE(engine_->IsSpeaking(1));
  EXPECT_TRUE(engine_->IsSpeaking(0));
  script_.notify_sink->AudioStop(0);
  EXPECT_FALSE(engine_->IsSpeaking(0));
}

TEST_F(Sapi4, ADoneWithoutAStartedLeavesTheCountAtZero) {
  ASSERT_TRUE(engine_->Start(1, 0, 0, ""));
  engine_->Speak("Bom dia");
  // The count is 0 and must stay there. If it fell to -1, the next start would bring it to 0 and
  // the adapter would seem silent during a text.
  script_.text_sink->TextDataDone(0, 0);
  script_.text_sink->TextDataStarted(0);
  EXPECT_TRUE(engine_->IsSpeaking(1));
  script_.text_sink->TextDataDone(0, 0);
  EXPECT_FALSE(engine_->IsSpeaking(1));
}

TEST_F(Sapi4, SilenceWhileIdleOnlyClearsTheValues) {
  ASSERT_TRUE(engine_->Start(1, 0, 0, ""));
  engine_->Speak("Bom dia");
  script_.text_sink->TextDataStarted(0);
  // A text is counted but no audio has started, so there is nothing to reset and no delay; both
  // values are simply cleared.
  engine_->Silence();
  EXPECT_EQ(Count("AudioReset"), 0);
  EXPECT_TRUE(FakeConsoleDelays().empty());
  EXPECT_FALSE(engine_->IsSpeaking(1));
}

TEST_F(Sapi4, SilenceWhileAudioPlaysResetsTheEngineBetweenTwoDelays) {
  ASSERT_TRUE(engine_->Start(1, 0, 0, ""));
  engine_->Speak("Bom dia");
  script_.text_sink->TextDataStarted(0);
  script_.notify_sink->AudioStart(0);
  const int64_t before = platform::ClockMs();
  engine_->Silence();
  EXPECT_EQ(Count("AudioReset"), 1);
  EXPECT_EQ(FakeConsoleDelays(), (std::vector<uint16_t>{50, 150}));
  // The virtual clock moves by the two delays, 50 + 150 = 200 ms, and by nothing else.
  EXPECT_EQ(platform::ClockMs() - before, 200);
  EXPECT_FALSE(engine_->IsSpeaking(0));
}

TEST_F(Sapi4, ATextWhileOneIsUnderWayWaits20Ms) {
  ASSERT_TRUE(engine_->Start(1, 0, 0, ""));
  engine_->Speak("um");
  // No text was under way at the first Speak, so it did not wait.
  EXPECT_TRUE(FakeConsoleDelays().empty());
  script_.text_sink->TextDataStarted(0);
  engine_->Speak("dois");
  EXPECT_EQ(FakeConsoleDelays(), std::vector<uint16_t>{20});
}

TEST_F(Sapi4, ARefusedTextSilencesTheEngine) {
  ASSERT_TRUE(engine_->Start(1, 0, 0, ""));
  engine_->Speak("um");
  script_.text_sink->TextDataStarted(0);
  script_.notify_sink->AudioStart(0);
  script_.text_data_fails = true;
  // Audio is playing when the refusal comes, so the Silence that follows resets the engine and
  // does not merely clear the values.
  engine_->Speak("dois");
  EXPECT_EQ(Count("AudioReset"), 1);
  EXPECT_FALSE(engine_->IsSpeaking(0));
}

TEST_F(Sapi4, FinishReleasesEverythingWithoutWaiting) {
  script_.automatic = true;
  ASSERT_TRUE(engine_->Start(1, 0, 0, ""));
  engine_->Speak("Bom dia");
  EXPECT_TRUE(engine_->IsSpeaking(0));
  const int64_t before = platform::ClockMs();
  engine_->Finish();
  // The text would need 100 ms and its audio 130, but the clock has not moved: Finish drops the
  // engine in the middle of the text.
  EXPECT_EQ(platform::ClockMs(), before);
  EXPECT_EQ(Count("UnRegister 77"), 1);
  EXPECT_TRUE(script_.destination.expired());
  EXPECT_TRUE(script_.enumerator.expired());
  EXPECT_TRUE(script_.central.expired());
}

// Through the dispatcher and the speech waits, as the speech service
// drives it.
TEST_F(Sapi4, TheDispatcherWaitsForEachTextAndAKeySilencesIt) {
  script_.automatic = true;
  // engine_ is empty from here on, so the adapter is reached only through the dispatcher's
  // functions.
  InstallSpeechEngine(EngineRoute::kSapi4, std::move(engine_));
  ASSERT_TRUE(SpeechEngineStart(3, 0, 0, 7, ""));
  SetEngineActive(true);
  SetServiceEngineType(7);

  const int64_t start = platform::ClockMs();
  SpeechEngineSpeak("um");
  SetEnginePending(true);
  WaitPendingSpeech();
  // Heard to the end of its audio.
  EXPECT_GE(platform::ClockMs() - start, script_.speak_ms + script_.audio_tail_ms);
  EXPECT_FALSE(SpeechEngineIsSpeaking(0));

  // The key falls 40 ms into a text whose audio lasts 130 ms, so it arrives while there is audio
  // to cut.
  FakeConsoleTypeAt(platform::ClockMs() + 40, 'x');
  SpeechEngineSpeak("dois");
  SetEnginePending(true);
  WaitPendingSpeech();
  // Exactly one reset in the whole test: the key caused it, and the first text ended without any.
  EXPECT_EQ(Count("AudioReset"), 1);
  EXPECT_FALSE(SpeechEngineIsSpeaking(0));
  SpeechEngineFinish();
  EXPECT_EQ(script_.texts, (std::vector<std::string>{"um", "dois"}));
}

}  // namespace
}  // namespace zb
