// The adapters of EngineType 5 and 54 against scripted voice objects, on
// the virtual clock with the stand-in console.
#include "system_voices/sapi5_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console_link/console_link.h"
#include "console_link/testing/fake_console.h"
#include "platform/system/clock.h"
#include "platform/window/headless_backend.h"
#include "platform/window/window.h"
#include "sound/wav_player.h"
#include "speech/engine.h"
#include "speech/waits.h"

namespace zb {
namespace {

using platform::ApiResult;
using zb::testing::FakeConsoleDelays;
using zb::testing::FakeConsoleOtherMessages;
using zb::testing::FakeConsoleReset;
using zb::testing::FakeConsoleTypeAt;

// What the scripted voices are told to do, and what they saw.
struct Script {
  // The position in this list is the index that Item takes, so the engine's voice number 2 is
  // "Bia" at index 1.
  std::vector<std::string> voices = {"Ana", "Bia", "Caio"};
  bool running = false;  // an object of the class is already running
  bool create_fails = false;
  bool connect_fails = false;
  bool get_voices_fails = false;
  bool count_fails = false;
  bool item_fails = false;
  bool assign_fails = false;
  bool speak_fails = false;
  // Speech time is the text length times this, so ten characters last 100 ms of the virtual clock.
  int64_t ms_per_character = 10;  // how long the voice speaks

  // The fakes write their calls here in order with the arguments as text, and the tests compare
  // the strings literally.
  std::vector<std::string> calls;
  std::vector<std::string> spoken;  // what Speak was given, as UTF-8
  // An absolute time, not a duration. At its initial 0 the completion handle counts as signalled,
  // which is how a voice that has not spoken yet looks.
  int64_t speaking_until = 0;       // the program clock when the voice falls silent
  // Weak, so that the script does not keep the voice alive: expired() then shows that the engine
  // dropped its reference. It is also expired when no voice was ever made, as with create_fails.
  std::weak_ptr<void> voice;
};

// The engine creates its fakes out of the test's reach, so they find the script through this
// pointer. It must be set before the engine makes a call and stay set until the last fake voice is
// disconnected.
Script* g_script = nullptr;

// Writes one or two bytes for a code unit, which reaches up to U+07FF and covers the accented
// letters used here. U+00E1 gives 0xC0 | 3 = C3 and 0x80 | 0x21 = A1.
std::string Utf8(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

class FakeTokens : public platform::VoiceTokens {
 public:
  ApiResult Count(int32_t& count) override {
    g_script->calls.push_back("Count");
    // The caller's count stays as it was, so the engine has to go by the result and not by the
    // number.
    if (g_script->count_fails) return ApiResult::kFailed;
    count = static_cast<int32_t>(g_script->voices.size());
    return ApiResult::kOk;
  }
  ApiResult Item(int32_t index, std::shared_ptr<const platform::VoiceToken>& token) override {
    g_script->calls.push_back("Item " + std::to_string(index));
    if (g_script->item_fails) return ApiResult::kFailed;
    // at() throws on an index outside the list, so a wrong conversion from voice number to index
    // shows up instead of reading past the end.
    const std::string& name = g_script->voices.at(static_cast<size_t>(index));
    token = std::make_shared<platform::VoiceToken>(name, name, "pt-br");
    return ApiResult::kOk;
  }
};

// Signalled once the program clock reaches the end of the speech; the wait
// lets the virtual clock run.
class FakeHandle : public platform::WaitHandle {
 public:
  // Moves the virtual clock instead of blocking, by the timeout or to the end of the speech,
  // whichever comes first. With the end at 100, a 20 ms wait begun at 60 times out at 80, and one
  // begun at 80 reaches 100 and is signalled. A negative timeout runs to the end of the speech.
  platform::WaitResult Wait(int64_t timeout_ms) override {
    const int64_t now = platform::ClockMs();
    const int64_t until = g_script->speaking_until;
    if (now >= until) return platform::WaitResult::kSignalled;
    if (timeout_ms >= 0 && now + timeout_ms < until) {
      platform::AdvanceVirtualClock(now + timeout_ms);
      return platform::WaitResult::kTimedOut;
    }
    platform::AdvanceVirtualClock(until);
    return platform::WaitResult::kSignalled;
  }
};

class FakeVoice : public platform::SpeechVoice {
 public:
  ApiResult PutProperty(std::string_view name, const platform::AutomationValue& value) override {
    // A value that holds no token, or a null one, is recorded as "?", so it cannot match the call
    // a test expects.
    const auto* token = std::get_if<std::shared_ptr<const platform::VoiceToken>>(&value);
    g_script->calls.push_back("PutProperty " + std::string(name) + " " +
                              (token && *token ? (*token)->Id() : "?"));
    return g_script->assign_fails ? ApiResult::kFailed : ApiResult::kOk;
  }
  ApiResult ConnectEvents(std::shared_ptr<platform::SpeechVoiceEvents> sink,
                          uint32_t& cookie) override {
    g_script->calls.push_back("ConnectEvents");
    if (g_script->connect_fails || !sink) return ApiResult::kFailed;
    // Differs from the 0 the engine's cookie starts with, so a later "DisconnectEvents 5" proves
    // that the engine gave back the cookie it received here.
    cookie = 5;
    return ApiResult::kOk;
  }
  ApiResult DisconnectEvents(uint32_t cookie) override {
    g_script->calls.push_back("DisconnectEvents " + std::to_string(cookie));
    return ApiResult::kOk;
  }
  ApiResult SetEventInterests(int32_t interests) override {
    g_script->calls.push_back("SetEventInterests " + std::to_string(interests));
    return ApiResult::kOk;
  }
  ApiResult GetVoices(std::string_view required, std::string_view optional,
                      std::shared_ptr<platform::VoiceTokens>& tokens) override {
    g_script->calls.push_back("GetVoices '" + std::string(required) + "' '" +
                              std::string(optional) + "'");
    if (g_script->get_voices_fails) return ApiResult::kFailed;
    tokens = std::make_shared<FakeTokens>();
    return ApiResult::kOk;
  }
  ApiResult PutRefVoice(std::shared_ptr<const platform::VoiceToken> token) override {
    g_script->calls.push_back("PutRefVoice " + (token ? token->Id() : "?"));
    return g_script->assign_fails ? ApiResult::kFailed : ApiResult::kOk;
  }
  ApiResult SetRate(int32_t rate) override {
    g_script->calls.push_back("SetRate " + std::to_string(rate));
    // Refuses after recording the call, so a test can see both that the rate was tried and that
    // Start went on without it.
    return rate < -10 || rate > 10 ? ApiResult::kFailed : ApiResult::kOk;
  }
  ApiResult SpeakCompleteEvent(std::shared_ptr<platform::WaitHandle>& handle) override {
    g_script->calls.push_back("SpeakCompleteEvent");
    // The handle has no state of its own. It reads speaking_until at each wait, so one handle
    // serves the texts spoken after it was fetched.
    handle = std::make_shared<FakeHandle>();
    return ApiResult::kOk;
  }
  ApiResult Speak(std::u16string_view text, int32_t flags, int32_t& stream) override {
    g_script->calls.push_back("Speak " + std::to_string(flags));
    g_script->spoken.push_back(Utf8(text));
    // The text is recorded before the failure is answered, while the end of the speech stays
    // unchanged.
    if (g_script->speak_fails) return ApiResult::kFailed;
    const int64_t now = platform::ClockMs();
    // Purging drops what is left of the earlier speech by moving its end to now. Without the purge
    // flag a new text is queued behind the speech going on, which is why the next step takes the
    // later of the two times.
    if (flags & platform::kSvsfPurgeBeforeSpeak) g_script->speaking_until = now;
    g_script->speaking_until = std::max(g_script->speaking_until, now) +
                               static_cast<int64_t>(text.size()) * g_script->ms_per_character;
    // A synchronous call returns when the speech is over, so the clock runs ahead to that point:
    // 10 ms for the single space of Silence.
    if (!(flags & platform::kSvsfAsync)) platform::AdvanceVirtualClock(g_script->speaking_until);
    stream = static_cast<int32_t>(g_script->spoken.size());
    return ApiResult::kOk;
  }
};

class FakeVoiceApi : public platform::SpeechVoiceApi {
 public:
  // Answers null unless the script says an object is running, and that null is what sends the
  // engine on to CreateVoice.
  std::shared_ptr<platform::SpeechVoice> GetActiveVoice(std::string_view class_id) override {
    g_script->calls.push_back("GetActiveVoice " + std::string(class_id));
    if (!g_script->running) return nullptr;
    auto voice = std::make_shared<FakeVoice>();
    g_script->voice = voice;
    return voice;
  }
  std::shared_ptr<platform::SpeechVoice> CreateVoice(std::string_view class_id) override {
    g_script->calls.push_back("CreateVoice " + std::string(class_id));
    if (g_script->create_fails) return nullptr;
    auto voice = std::make_shared<FakeVoice>();
    g_script->voice = voice;
    return voice;
  }
};

// The parameter is the EngineType, and the tests run once for 5 and once for 54. The expected
// class and way of assignment come from VoiceClass and Assignment, so the test bodies stay the
// same for both adapters.
class Sapi5 : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    platform::StartVideo(platform::VideoKind::kHeadless);  // for the beep
    platform::UseVirtualClock();
    FakeConsoleReset();
    WavPlayerInitialise();
    SpeechEngineInitialise();
    SpeechWaitsInitialise();
    g_script = &script_;
    engine_ = Make(GetParam());
  }
  void TearDown() override {
    // The engine goes first, because its destructor may still disconnect a fake voice, which
    // writes to the script. The routes are emptied too, as the dispatcher test moves the engine
    // into one of them. The script pointer is cleared last for the same reason.
    engine_.reset();
    for (auto route : {EngineRoute::kSapi5, EngineRoute::kSapi5Second}) {
      InstallSpeechEngine(route, nullptr);
    }
    g_script = nullptr;
  }

  static std::unique_ptr<Sapi5Engine> Make(int32_t type) {
    return type == 5 ? MakeSapi5Engine(std::make_shared<FakeVoiceApi>())
                     : MakeSapi5SecondEngine(std::make_shared<FakeVoiceApi>());
  }

  std::string VoiceClass() const {
    return std::string(GetParam() == 5 ? platform::kSpVoiceClass : platform::kSpVoiceSecondClass);
  }
  // How the chosen voice is assigned, for a voice name.
  std::string Assignment(const std::string& voice) const {
    return (GetParam() == 5 ? "PutRefVoice " : "PutProperty Voice ") + voice;
  }

  int Count(const std::string& call) const {
    return static_cast<int>(std::count(script_.calls.begin(), script_.calls.end(), call));
  }

  // Counts messages that have already been through the console, so pending ones must be pumped
  // before this is asked.
  int WakeMessages() const {
    const auto& m = FakeConsoleOtherMessages();
    return static_cast<int>(std::count_if(m.begin(), m.end(), [](const platform::Message& x) {
      return x.id == kEngineWakeMessage && x.window == Console().Window();
    }));
  }

  Script script_;
  std::unique_ptr<Sapi5Engine> engine_;
};

INSTANTIATE_TEST_SUITE_P(BothAdapters, Sapi5, ::testing::Values(5, 54), [](const auto& info) {
  return "EngineType" + std::to_string(info.param);
});

TEST_P(Sapi5, StartMakesTheVoiceChoosesItAndSetsTheRate) {
  // Voice 2 becomes index 1, which is "Bia". The pitch 9 and the text leave no trace in the calls,
  // since Start uses neither.
  EXPECT_TRUE(engine_->Start(2, 4, 9, "texto"));
  const std::vector<std::string> expected = {"GetActiveVoice " + VoiceClass(),
                                             "CreateVoice " + VoiceClass(),
                                             "ConnectEvents",
                                             "SetEventInterests 33790",
                                             "GetVoices '' ''",
                                             "Count",
                                             "Item 1",
                                             Assignment("Bia"),
                                             "SetRate 4",
                                             "SpeakCompleteEvent"};
  EXPECT_EQ(script_.calls, expected);
}

TEST_P(Sapi5, ARunningVoiceObjectIsUsed) {
  script_.running = true;
  EXPECT_TRUE(engine_->Start(1, 0, 0, ""));
  EXPECT_EQ(Count("CreateVoice " + VoiceClass()), 0);
  EXPECT_EQ(Count("ConnectEvents"), 1);
}

TEST_P(Sapi5, AVoiceNumberOutOfRangeGivesTheFirstVoiceAtTheNormalRate) {
  // With three voices the valid numbers are 1 to 3, so these lie just below, just above and in the
  // negative. The engine is started again without Finish, so Start itself has to release the
  // previous voice.
  for (int32_t voice : {0, 4, -1}) {
    script_.calls.clear();
    EXPECT_TRUE(engine_->Start(voice, 7, 0, ""));
    EXPECT_EQ(Count("Item 0"), 1) << voice;
    EXPECT_EQ(Count(Assignment("Ana")), 1) << voice;
    EXPECT_EQ(Count("SetRate 0"), 1) << voice;
  }
  script_.calls.clear();
  // The last valid number keeps its own rate, here a negative one, and is not replaced by the
  // first voice.
  EXPECT_TRUE(engine_->Start(3, -3, 0, ""));
  EXPECT_EQ(Count(Assignment("Caio")), 1);
  EXPECT_EQ(Count("SetRate -3"), 1);
}

TEST_P(Sapi5, ARefusedRateIsIgnored) {
  EXPECT_TRUE(engine_->Start(1, 30, 0, ""));
  EXPECT_EQ(Count("SetRate 30"), 1);
}

TEST_P(Sapi5, WithoutAnyVoiceStartFails) {
  script_.voices.clear();
  // The count succeeds with 0, so Start must stop before asking for an item. It has already
  // connected by then and has to disconnect and drop the voice itself, as the engine is still
  // alive when this is checked.
  EXPECT_FALSE(engine_->Start(1, 0, 0, ""));
  EXPECT_EQ(Count("Item 0"), 0);
  EXPECT_EQ(Count("DisconnectEvents 5"), 1);
  EXPECT_TRUE(script_.voice.expired());
}

TEST_P(Sapi5, EachFailingStepAnswersFalseAndLetsTheVoiceGo) {
  for (bool Script::*step :
       {&Script::create_fails, &Script::connect_fails, &Script::get_voices_fails,
        &Script::count_fails, &Script::item_fails, &Script::assign_fails}) {
    // A fresh script for each round clears the calls and the switch of the round before, so
    // exactly one step fails at a time.
    script_ = Script{};
    script_.*step = true;
    EXPECT_FALSE(engine_->Start(1, 0, 0, ""));
    EXPECT_TRUE(script_.voice.expired());
    EXPECT_EQ(Count("SpeakCompleteEvent"), 0);
    // The completion handle is fetched as the last step of Start, so after a failure there is none
    // and the answer is false without a wait.
    EXPECT_FALSE(engine_->IsSpeaking(0));
  }
}

TEST_P(Sapi5, SpeakHandsTheTextOverAsynchronouslyAsPlainText) {
  ASSERT_TRUE(engine_->Start(1, 0, 0, ""));
  // The input is Windows-1252, where E1 and E3 are single bytes. The expected UTF-8 has two bytes
  // for each, and the empty text arrives as one space.
  engine_->Speak("Ol\xE1, S\xE3o Paulo!");
  engine_->Speak("");
  EXPECT_EQ(script_.spoken, (std::vector<std::string>{"Ol\xC3\xA1, S\xC3\xA3o Paulo!", " "}));
  EXPECT_EQ(Count("Speak 17"), 2);
}

TEST_P(Sapi5, AFailedSpeakBeeps) {
  ASSERT_TRUE(engine_->Start(1, 0, 0, ""));
  // The later counts are compared with this one, so beeps from before do not matter.
  const int beeps = platform::headless::BeepCount();
  engine_->Speak("Bom dia");
  EXPECT_EQ(platform::headless::BeepCount(), beeps);
  script_.speak_fails = true;
  engine_->Speak("Bom dia");
  EXPECT_EQ(platform::headless::BeepCount(), beeps + 1);
}

TEST_P(Sapi5, IsSpeakingWaits20MsAndWakesTheWaitsWhileTheVoiceSpeaks) {
  ASSERT_TRUE(engine_->Start(1, 0, 0, ""));
  EXPECT_FALSE(engine_->IsSpeaking(1));
  engine_->Speak(std::string(10, 'a'));  // 100 ms
  const int64_t start = platform::ClockMs();
  int answers = 0;
  while (engine_->IsSpeaking(0)) {
    // The 100 ms of speech time out at 20, 40, 60 and 80. The fifth wait reaches 100 and is
    // signalled, so there are four true answers and four wake messages.
    ++answers;
    EXPECT_EQ(platform::ClockMs() - start, 20 * answers);
  }
  EXPECT_EQ(answers, 4);
  EXPECT_EQ(platform::ClockMs() - start, 100);
  Console().PumpAllMessages();
  EXPECT_EQ(WakeMessages(), 4);
}

TEST_P(Sapi5, SilencePurgesSynchronouslyAndWaits50Ms) {
  ASSERT_TRUE(engine_->Start(1, 0, 0, ""));
  engine_->Speak(std::string(100, 'a'));
  const int64_t start = platform::ClockMs();
  // The text alone would last 1000 ms. The purge cuts it off, the space adds 10 ms and the delay
  // follows, so the whole stays under 100 ms.
  engine_->Silence();
  EXPECT_EQ(Count("Speak 2"), 1);
  EXPECT_EQ(script_.spoken.back(), " ");
  EXPECT_EQ(FakeConsoleDelays(), std::vector<uint16_t>{50});
  EXPECT_FALSE(engine_->IsSpeaking(0));
  EXPECT_LT(platform::ClockMs() - start, 100);
}

TEST_P(Sapi5, FinishLetsALongTextEndFirst) {
  ASSERT_TRUE(engine_->Start(1, 0, 0, ""));
  engine_->Speak(std::string(200, 'a'));  // 2 s
  const int64_t start = platform::ClockMs();
  engine_->Finish();
  // 200 characters last 2000 ms, so an earlier return would mean that the voice was dropped in
  // mid-speech. The 300 ms delays come from the loop in Finish.
  EXPECT_GE(platform::ClockMs() - start, 2000);
  const auto& delays = FakeConsoleDelays();
  EXPECT_FALSE(delays.empty());
  EXPECT_TRUE(std::all_of(delays.begin(), delays.end(), [](uint16_t d) { return d == 300; }));
  EXPECT_EQ(Count("DisconnectEvents 5"), 1);
  EXPECT_TRUE(script_.voice.expired());
}

// Through the dispatcher and the speech waits, as the speech service
// drives it; both adapters give the same run.
TEST_P(Sapi5, TheDispatcherWaitsForEachTextAndAKeySilencesIt) {
  // The dispatcher owns the engine from here on and engine_ is null, so the rest of the test goes
  // through the SpeechEngine functions.
  InstallSpeechEngine(RouteForEngineType(GetParam()), std::move(engine_));
  ASSERT_TRUE(SpeechEngineStart(2, 3, 0, GetParam(), ""));
  SetEngineActive(true);
  SetServiceEngineType(GetParam());

  const int64_t start = platform::ClockMs();
  SpeechEngineSpeak("Bom dia");
  SetEnginePending(true);
  WaitPendingSpeech();
  // "Bom dia" has 7 characters and so lasts 70 ms.
  EXPECT_GE(platform::ClockMs() - start, 70);
  EXPECT_FALSE(SpeechEngineIsSpeaking(0));

  // The key comes 200 ms into a text of 1000 ms. The wait must therefore end early, and the single
  // "Speak 2" shows that the key silenced the second text while the first ended by itself.
  FakeConsoleTypeAt(platform::ClockMs() + 200, 'x');
  SpeechEngineSpeak(std::string(100, 'a'));
  SetEnginePending(true);
  const int64_t second = platform::ClockMs();
  WaitPendingSpeech();
  EXPECT_LT(platform::ClockMs() - second, 1000);
  EXPECT_EQ(Count("Speak 2"), 1);
  SpeechEngineFinish();
  EXPECT_EQ(Count(Assignment("Bia")), 1);
  EXPECT_EQ(Count("SetRate 3"), 1);
}

}  // namespace
}  // namespace zb
