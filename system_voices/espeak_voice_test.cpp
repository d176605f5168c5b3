// The voices of EngineType 5 and 54 with the real libespeak-ng, speaking
// into the record device on the virtual clock.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console_link/console_link.h"
#include "console_link/testing/fake_console.h"
#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"
#include "sound/wav_player.h"
#include "speech/engine.h"
#include "system_voices/espeak_voice_api.h"
#include "system_voices/sapi5_engine.h"
#include "tests/temp_folder.h"

namespace zb {
namespace {

using platform::ApiResult;
using zb::testing::ReadBytes;
using zb::testing::TempFolder;

// The bytes are Windows-1252, as in \352 for e with a circumflex. The length matters: one test
// cuts the text after 600 ms and another expects more than 10000 ms of sound from it.
constexpr char kLongText[] =
    "Voc\352 deve trabalhar duro confiando em si mesmo. Est\341 claro que n\343o pode "
    "atribuir maior import\342ncia ao tratamento severo que lhe imp\365e aquele que canta "
    "com os p\341ssaros. Voc\352 n\343o deve se preocupar, vai suportar todas as provas. "
    "Um dia de sol vir\341 depois de muitos dias de chuva, e a colheita ser\341 farta.";

// One line of the record device's log.
struct LogLine {
  std::string format;  // "rate bits channels"
  size_t bytes = 0;
  // Whatever follows the byte count; a line "22050 16 1 4410 espeak-ng" gives bytes 4410 and
  // stream "espeak-ng".
  std::string stream;
};

class EspeakVoice : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::UseVirtualClock();
    zb::testing::FakeConsoleReset();
    ASSERT_TRUE(platform::SelectAudioBackend("record:" + (dir_ / "out.wav").string()));
    WavPlayerInitialise();
    // The window is passed as a callable, so it is looked up when the API calls for it and not
    // fixed here.
    api_ = platform::EspeakVoiceApi([] { return Console().Window(); });
  }

  std::vector<LogLine> Log() const {
    std::vector<LogLine> lines;
    std::istringstream in(ReadBytes(dir_ / "out.wav.log"));
    std::string rate, bits, channels;
    LogLine line;
    // Reading ends at the first line whose four leading fields do not parse, which includes the
    // end of the log.
    while (in >> rate >> bits >> channels >> line.bytes) {
      line.format = rate + " " + bits + " " + channels;
      // Takes the rest of the line, so a stream name with blanks stays whole and the next round
      // starts on a new line.
      std::getline(in, line.stream);
      if (!line.stream.empty() && line.stream[0] == ' ') line.stream.erase(0, 1);
      lines.push_back(line);
    }
    return lines;
  }

  // The sum comes from the log and not from the wave file, so a test can hold one against the
  // other. Taken before and after a text, it gives that text's length.
  size_t RecordedBytes() const {
    size_t total = 0;
    for (const LogLine& l : Log()) total += l.bytes;
    return total;
  }

  // The samples recorded after the first skip bytes.
  std::string RecordedSince(size_t skip) const {
    const std::string wav = ReadBytes(dir_ / "out.wav");
    // A plain PCM wave file has 44 bytes of header before its samples. With nothing recorded past
    // skip the answer is empty, which also keeps substr from throwing on a position beyond the
    // end.
    return wav.size() > 44 + skip ? wav.substr(44 + skip) : std::string();
  }

  // Asks IsSpeaking (as the dispatcher does, pumping first) until it
  // answers false; answers how many times it answered true.
  static int SpeakToTheEnd(SpeechEngineAdapter& engine) {
    int answers = 0;
    // There is no limit here: an engine that keeps answering true hangs the test.
    for (;;) {
      Console().PumpAllMessages();
      if (!engine.IsSpeaking(0)) return answers;
      ++answers;
    }
  }

  // Declared before api_, so it is destroyed after it and the folder outlives the fixture's hold
  // on the API.
  TempFolder dir_;
  std::shared_ptr<platform::SpeechVoiceApi> api_;
};

TEST_F(EspeakVoice, BrazilianPortugueseVoicesComeFirst) {
  const auto voice = api_->CreateVoice(platform::kSpVoiceClass);
  ASSERT_TRUE(voice);
  std::shared_ptr<platform::VoiceTokens> tokens;
  ASSERT_EQ(voice->GetVoices("", "", tokens), ApiResult::kOk);
  int32_t count = 0;
  ASSERT_EQ(tokens->Count(count), ApiResult::kOk);
  ASSERT_GT(count, 10);
  std::shared_ptr<const platform::VoiceToken> first;
  ASSERT_EQ(tokens->Item(0, first), ApiResult::kOk);
  EXPECT_EQ(first->Language(), "pt-br");
  EXPECT_EQ(first->Description(), "Portuguese (Brazil)");
  // Turns true at the first voice that is not pt-br and stays so; the order pt-br, pt, pt-br would
  // fail at index 2.
  bool past = false;
  for (int32_t i = 0; i < count; ++i) {
    std::shared_ptr<const platform::VoiceToken> t;
    ASSERT_EQ(tokens->Item(i, t), ApiResult::kOk);
    const bool brazilian = t->Language() == "pt-br";
    EXPECT_FALSE(past && brazilian) << i;
    past = past || !brazilian;
  }
  std::shared_ptr<const platform::VoiceToken> none;
  // Items count from 0, so count itself is the first index past the end.
  EXPECT_EQ(tokens->Item(count, none), ApiResult::kFailed);

  // Attributes filter and order.
  ASSERT_EQ(voice->GetVoices("Language=pt", "", tokens), ApiResult::kOk);
  ASSERT_EQ(tokens->Count(count), ApiResult::kOk);
  ASSERT_GE(count, 1);
  ASSERT_EQ(tokens->Item(0, first), ApiResult::kOk);
  // The same list without the filter begins with pt-br, so a plain pt in front shows that the
  // attribute took effect.
  EXPECT_EQ(first->Language(), "pt");
  EXPECT_EQ(voice->GetVoices("Gender=Female", "", tokens), ApiResult::kFailed);
}

TEST_F(EspeakVoice, TheRunningObjectIsFoundUntilItIsLetGo) {
  EXPECT_FALSE(api_->GetActiveVoice(platform::kSpVoiceClass));
  EXPECT_FALSE(api_->CreateVoice("{00000000-0000-0000-0000-000000000000}"));
  auto voice = api_->CreateVoice(platform::kSpVoiceClass);
  ASSERT_TRUE(voice);
  // Compares pointers: the very object created must come back, not another of the same class.
  EXPECT_EQ(api_->GetActiveVoice(platform::kSpVoiceClass), voice);
  EXPECT_FALSE(api_->GetActiveVoice(platform::kSpVoiceSecondClass));
  // Drops the test's only reference. That the next lookup finds nothing shows that the API does
  // not keep the voice alive itself.
  voice.reset();
  EXPECT_FALSE(api_->GetActiveVoice(platform::kSpVoiceClass));
}

TEST_F(EspeakVoice, PropertiesRefuseWhatTheyDoNotKnow) {
  const auto voice = api_->CreateVoice(platform::kSpVoiceSecondClass);
  ASSERT_TRUE(voice);
  std::shared_ptr<platform::VoiceTokens> tokens;
  ASSERT_EQ(voice->GetVoices("", "", tokens), ApiResult::kOk);
  std::shared_ptr<const platform::VoiceToken> token;
  ASSERT_EQ(tokens->Item(1, token), ApiResult::kOk);
  // Through the base type properties are put by name, the way a late-bound caller does it.
  platform::AutomationObject& dispatch = *voice;
  // The lower-case name is accepted like "Voice" would be; the next line is refused for its value,
  // a number in place of a token.
  EXPECT_EQ(dispatch.PutProperty("voice", token), ApiResult::kOk);
  EXPECT_EQ(dispatch.PutProperty("Voice", 3), ApiResult::kFailed);
  EXPECT_EQ(dispatch.PutProperty("Rate", 3), ApiResult::kFailed);
  // A token made by hand is refused, since it did not come from the voice's own list.
  EXPECT_EQ(voice->PutRefVoice(std::make_shared<platform::VoiceToken>("x", "x", "x")),
            ApiResult::kFailed);
  EXPECT_EQ(voice->PutRefVoice(nullptr), ApiResult::kFailed);
  // Both ends of the range -10 to 10 are allowed; the first value beyond either end is refused.
  EXPECT_EQ(voice->SetRate(10), ApiResult::kOk);
  EXPECT_EQ(voice->SetRate(-10), ApiResult::kOk);
  EXPECT_EQ(voice->SetRate(11), ApiResult::kFailed);
  EXPECT_EQ(voice->SetRate(-11), ApiResult::kFailed);
  int32_t stream = 0;
  // The two flags contradict each other, so the text is refused.
  EXPECT_EQ(voice->Speak(u"a", platform::kSvsfIsXml | platform::kSvsfIsNotXml, stream),
            ApiResult::kFailed);
  EXPECT_EQ(voice->Speak(u"a", 64, stream), ApiResult::kFailed);
}

TEST_F(EspeakVoice, TheAdapterSpeaksIntoTheRecordDeviceAsAStreamOfItsOwn) {
  auto engine = MakeSapi5Engine(api_);
  ASSERT_TRUE(engine->Start(1, 0, 0, ""));
  EXPECT_FALSE(engine->IsSpeaking(1));
  const int64_t start = platform::ClockMs();
  engine->Speak("Bom dia, mundo.");
  const int answers = SpeakToTheEnd(*engine);
  EXPECT_GT(answers, 10);
  const std::vector<LogLine> log = Log();
  ASSERT_FALSE(log.empty());
  for (const LogLine& l : log) {
    EXPECT_EQ(l.format, "22050 16 1");
    EXPECT_EQ(l.stream, "espeak-ng");
  }
  const size_t bytes = RecordedBytes();
  // Two bytes make a sample and 22050 samples a second: 44100 bytes are 22050 samples, or 1000 ms.
  const int64_t heard_ms = static_cast<int64_t>(bytes / 2 * 1000 / 22050);
  EXPECT_GT(heard_ms, 500);
  // The voice was speaking as long as its sound lasted on the clock.
  EXPECT_GE(platform::ClockMs() - start, heard_ms);
  // Allows 50 ms beyond the sound itself for the end to be noticed.
  EXPECT_LE(platform::ClockMs() - start, heard_ms + 50);
  // Sound, not silence.
  const std::string samples = RecordedSince(0);
  // The log and the wave file must agree on the amount of sound.
  ASSERT_EQ(samples.size(), bytes);
  int loud = 0;
  for (size_t i = 0; i + 1 < samples.size(); i += 2) {
    // Joins a little-endian sample. The low byte goes through uint8_t because a negative char
    // would be sign-extended and overwrite the high byte; 0xB8 0x0B gives 0x0BB8, or 3000.
    const auto v = static_cast<int16_t>(static_cast<uint8_t>(samples[i]) |
                                        (static_cast<uint8_t>(samples[i + 1]) << 8));
    if (v > 3000 || v < -3000) ++loud;
  }
  // At 22050 samples a second, 1000 loud ones are about 45 ms of clear sound.
  EXPECT_GT(loud, 1000);
  engine->Finish();
}

TEST_F(EspeakVoice, SilencePurgesTheStreamAtOnce) {
  auto engine = MakeSapi5Engine(api_);
  ASSERT_TRUE(engine->Start(1, 0, 0, ""));
  engine->Speak(kLongText);
  const int64_t start = platform::ClockMs();
  // The voice must still be speaking at every question until 600 ms have gone by on the clock.
  while (platform::ClockMs() - start < 600) {
    Console().PumpAllMessages();
    ASSERT_TRUE(engine->IsSpeaking(0));
  }
  engine->Silence();
  // Delivers what was already posted when the cut came, so that a late notification would show in
  // the answer below.
  Console().PumpAllMessages();
  EXPECT_FALSE(engine->IsSpeaking(0));
  // Cut where it was: about 0.6 s heard of a text of many seconds.
  const int64_t heard_ms = static_cast<int64_t>(RecordedBytes() / 2 * 1000 / 22050);
  EXPECT_GE(heard_ms, 550);
  EXPECT_LE(heard_ms, 800);

  // The voice speaks again after the cut, to the end.
  const size_t before = RecordedBytes();
  engine->Speak("Agora sim.");
  SpeakToTheEnd(*engine);
  // 22050 bytes are half a second, so this is real speech and not a leftover of the cut text.
  EXPECT_GT(RecordedBytes(), before + 22050);
  engine->Finish();
}

TEST_F(EspeakVoice, FinishWaitsForTheLastSample) {
  auto engine = MakeSapi5Engine(api_);
  ASSERT_TRUE(engine->Start(1, 0, 0, ""));
  engine->Speak(kLongText);
  const int64_t start = platform::ClockMs();
  // Nobody pumps or asks IsSpeaking here, so Finish has to see the whole text through by itself.
  engine->Finish();
  const int64_t heard_ms = static_cast<int64_t>(RecordedBytes() / 2 * 1000 / 22050);
  EXPECT_GT(heard_ms, 10000);
  EXPECT_GE(platform::ClockMs() - start, heard_ms);
  // Whatever delays the console was asked for since SetUp must be of 300 ms each.
  for (uint16_t d : zb::testing::FakeConsoleDelays()) EXPECT_EQ(d, 300);
}

TEST_F(EspeakVoice, TheRateSpeedsTheVoiceUpAndSlowsItDown) {
  auto engine = MakeSapi5Engine(api_);
  std::vector<size_t> lengths;
  for (int32_t rate : {-10, 0, 10}) {
    // The same adapter is started again for each rate with no Finish in between.
    ASSERT_TRUE(engine->Start(1, rate, 0, ""));
    const size_t before = RecordedBytes();
    engine->Speak("Uma frase para medir a velocidade da voz.");
    SpeakToTheEnd(*engine);
    lengths.push_back(RecordedBytes() - before);
  }
  // Slowest first, so each length must be more than one and a half times the next. Multiplying
  // before dividing keeps the integer arithmetic from rounding 3 / 2 down to 1.
  EXPECT_GT(lengths[0], lengths[1] * 3 / 2);
  EXPECT_GT(lengths[1], lengths[2] * 3 / 2);
}

TEST_F(EspeakVoice, BothAdaptersSayTheSameWithTheSameSettings) {
  std::vector<std::string> heard;
  for (int32_t type : {5, 54}) {
    auto engine = type == 5 ? MakeSapi5Engine(api_) : MakeSapi5SecondEngine(api_);
    ASSERT_TRUE(engine->Start(2, 3, 0, ""));
    // All sayings go into one growing recording, so the second is found by where the first ended.
    const size_t before = RecordedBytes();
    engine->Speak("Sim, n\343o, talvez.");
    SpeakToTheEnd(*engine);
    engine->Finish();
    heard.push_back(RecordedSince(before));
  }
  // espeak-ng carries a little state from one text to the next, so the
  // second saying may differ a little in length.
  ASSERT_GT(heard[0].size(), 22050u);
  // A twentieth of the first length is allowed either way: 3000 bytes for 60000.
  EXPECT_NEAR(static_cast<double>(heard[1].size()), static_cast<double>(heard[0].size()),
              heard[0].size() / 20.0);
}

// The events of a voice reach a connected sink on the GUI thread, as far
// as the interests go.
class CountingEvents : public platform::SpeechVoiceEvents {
 public:
  // Keeps the stream numbers in order of arrival, so a test sees both how many events came and for
  // which stream.
  void StartStream(int32_t stream) override { started.push_back(stream); }
  void EndStream(int32_t stream) override { ended.push_back(stream); }
  std::vector<int32_t> started, ended;
};

TEST_F(EspeakVoice, EventsReachTheConnectedSinkAsFarAsTheInterestsGo) {
  const auto voice = api_->CreateVoice(platform::kSpVoiceClass);
  ASSERT_TRUE(voice);
  auto events = std::make_shared<CountingEvents>();
  uint32_t cookie = 0;
  ASSERT_EQ(voice->ConnectEvents(events, cookie), ApiResult::kOk);
  std::shared_ptr<platform::WaitHandle> done;
  ASSERT_EQ(voice->SpeakCompleteEvent(done), ApiResult::kOk);
  int32_t stream = 0;
  ASSERT_EQ(voice->Speak(u"um", platform::kSvsfDefault, stream), ApiResult::kOk);
  // A wait of 0 does not block, so the handle must be signalled already.
  EXPECT_EQ(done->Wait(0), platform::WaitResult::kSignalled);  // spoken when Speak returned
  // Without pumping, an empty list would prove nothing, as events arrive through the message
  // queue.
  Console().PumpAllMessages();
  EXPECT_TRUE(events->started.empty());  // no interests yet

  ASSERT_EQ(voice->SetEventInterests(platform::kSveAllEvents), ApiResult::kOk);
  ASSERT_EQ(voice->Speak(u"dois", platform::kSvsfAsync, stream), ApiResult::kOk);
  // An asynchronous Speak returns before the text is said, so here the test really has to wait.
  EXPECT_EQ(done->Wait(-1), platform::WaitResult::kSignalled);
  Console().PumpAllMessages();
  // The braces make a list of one element, this stream's number. An event of the first text
  // turning up late would break the equality.
  EXPECT_EQ(events->started, std::vector<int32_t>{stream});
  EXPECT_EQ(events->ended, std::vector<int32_t>{stream});

  ASSERT_EQ(voice->DisconnectEvents(cookie), ApiResult::kOk);
  // A cookie is good for one disconnection.
  EXPECT_EQ(voice->DisconnectEvents(cookie), ApiResult::kFailed);
  ASSERT_EQ(voice->Speak(u"tr\u00EAs", platform::kSvsfDefault, stream), ApiResult::kOk);
  Console().PumpAllMessages();
  // Still the one event from before. The interests are unchanged, so it is the disconnection that
  // keeps the third text out.
  EXPECT_EQ(events->started.size(), 1u);
}

}  // namespace
}  // namespace zb
