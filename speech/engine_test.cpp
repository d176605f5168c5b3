/*
 * Drives the dispatcher through its public functions with scripted engines in its slots. The
 * engines log their calls into one list owned by the fixture, so a test can see which engine was
 * reached, in what order and with what arguments. A fake console and a virtual clock let the waits
 * after a start be counted and timed. The dispatcher's state outlives a single test, so the
 * fixture resets the type before each one and empties the slots after it.
 */
#include "speech/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_link/console_link.h"
#include "console_link/testing/fake_console.h"
#include "platform/system/clock.h"

namespace zb {
namespace {

using zb::testing::FakeConsoleDelays;
using zb::testing::FakeConsoleOtherMessages;
using zb::testing::FakeConsoleReset;

// An engine that writes down what it is asked.
class ScriptedEngine : public SpeechEngineAdapter {
 public:
  ScriptedEngine(std::string name, std::vector<std::string>& calls, bool starts, int speaking)
      : name_(std::move(name)), calls_(calls), starts_(starts), speaking_(speaking) {}
  bool Start(int32_t voice, int32_t rate, int32_t pitch, std::string_view) override {
    calls_.push_back(name_ + " Start " + std::to_string(voice) + " " + std::to_string(rate) + " " +
                     std::to_string(pitch));
    return starts_;
  }
  void Finish() override { calls_.push_back(name_ + " Finish"); }
  void Speak(std::string_view text) override {
    calls_.push_back(name_ + " Speak " + std::string(text));
  }
  bool IsSpeaking(int32_t flag) override {
    calls_.push_back(name_ + " IsSpeaking " + std::to_string(flag));
    // True for the first speaking_ questions, then false: a start value of 2 answers true, true,
    // false.
    return speaking_-- > 0;
  }
  void Silence() override { calls_.push_back(name_ + " Silence"); }

 private:
  std::string name_;
  // Refers to the fixture's list, so the engine must be gone before the fixture is.
  std::vector<std::string>& calls_;
  bool starts_;
  int speaking_;
};

class Dispatcher : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::UseVirtualClock();
    FakeConsoleReset();
    SpeechEngineInitialise();
  }
  // Installing null destroys the scripted engines while calls_ still exists, and leaves the next
  // test with slots that cannot start.
  void TearDown() override {
    for (auto route : {EngineRoute::kZuvraTts, EngineRoute::kSapi5, EngineRoute::kSapi5Second,
                       EngineRoute::kSapi4}) {
      InstallSpeechEngine(route, nullptr);
    }
  }
  void Install(EngineRoute route, const std::string& name, bool starts, int speaking = 0) {
    InstallSpeechEngine(route, std::make_unique<ScriptedEngine>(name, calls_, starts, speaking));
  }
  std::vector<std::string> calls_;
};

TEST_F(Dispatcher, RoutesByEngineType) {
  struct Case {
    int32_t type;
    EngineRoute route;
  };
  const Case cases[] = {{3, EngineRoute::kZuvraTts},     {5, EngineRoute::kSapi5},
                        {54, EngineRoute::kSapi5Second}, {4, EngineRoute::kSapi4},
                        {7, EngineRoute::kSapi4},        {0, EngineRoute::kSapi4},
                        {-1, EngineRoute::kSapi4}};
  for (const Case& c : cases) EXPECT_EQ(RouteForEngineType(c.type), c.route) << c.type;

  Install(EngineRoute::kSapi4, "sapi4", true);
  // Logs into the same list, so a call routed here by mistake would show up in the comparison
  // below.
  Install(EngineRoute::kZuvraTts, "zuvra", true);
  EXPECT_EQ(CurrentEngineType(), 4);
  // Type 7 is remembered as given, yet it is served by the SAPI 4 slot.
  EXPECT_TRUE(SpeechEngineStart(1, 2, 3, 7, ""));
  EXPECT_EQ(CurrentEngineType(), 7);
  SpeechEngineSpeak("ola");
  SpeechEngineSilence();
  SpeechEngineFinish();
  EXPECT_EQ(calls_, (std::vector<std::string>{"sapi4 Start 1 2 3", "sapi4 IsSpeaking 1",
                                              "sapi4 Speak ola", "sapi4 Silence", "sapi4 Finish"}));
}

TEST_F(Dispatcher, AStartThatAnswersTrueWaitsInPumpedDelaysUntilSilent) {
  // Two busy answers cost two delays of 50 ms, 100 ms in all; the third question answers false and
  // ends the wait.
  Install(EngineRoute::kSapi5, "sapi5", true, 2);
  const int64_t start = platform::ClockMs();
  platform::Post(Console().Window(), kEngineWakeMessage);
  EXPECT_TRUE(SpeechEngineStart(0, 0, 0, 5, ""));
  EXPECT_EQ(FakeConsoleDelays(), (std::vector<uint16_t>{50, 50}));
  EXPECT_EQ(platform::ClockMs(), start + 100);
  EXPECT_EQ(calls_.size(), 4u);  // Start and three questions
  // IsSpeaking served the pending message first.
  ASSERT_FALSE(FakeConsoleOtherMessages().empty());
  EXPECT_EQ(FakeConsoleOtherMessages()[0].id, kEngineWakeMessage);
}

TEST_F(Dispatcher, AStartThatAnswersFalseReturnsAtOnce) {
  // Would be busy for five questions, so a wait after the failed start would show in the log and
  // the delays.
  Install(EngineRoute::kSapi5Second, "sapi5b", false, 5);
  EXPECT_FALSE(SpeechEngineStart(0, 0, 0, 54, ""));
  EXPECT_EQ(calls_, (std::vector<std::string>{"sapi5b Start 0 0 0"}));
  EXPECT_TRUE(FakeConsoleDelays().empty());
}

TEST_F(Dispatcher, EnginesNotYetInstalledCannotStart) {
  // Type 4 comes last and stays current, so the question below goes to the empty SAPI 4 slot.
  for (int32_t type : {3, 5, 54, 4}) EXPECT_FALSE(SpeechEngineStart(1, 1, 1, type, "")) << type;
  EXPECT_FALSE(SpeechEngineIsSpeaking(0));
}

}  // namespace
}  // namespace zb
