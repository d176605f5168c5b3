#include "service/speaking.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/random_draw.h"
#include "console_link/console_link.h"
#include "diphone/synthesizer.h"
#include "service/service_test_fixture.h"
#include "speech/waits.h"

namespace zb {
namespace {

using testing::FakeConsoleKeyCount;
using testing::FakeConsoleOutput;
using testing::FakeConsolePressKey;
using testing::FakeConsoleTypeAt;
using testing::SpeechServiceTest;

// The test voice at rate 3 with no pause between words; every printable
// character has its recorded name, and the number words a few tests need.
class Speaking : public SpeechServiceTest {
 protected:
  void SetUp() override {
    SpeechServiceTest::SetUp();
    Settings(
        "[SINTETIZADOR]\r\nDIFONES3=TESTE\r\nCORTEFON3=0\r\nSOBRAFON3=0\r\nINTERPAL3=0\r\n"
        "PAUSAPONTO3=300\r\nPAUSAVIRG3=100\r\nPAUSADOISPONTOS3=200\r\n");
    Letters();
    Recording("d/letras/_zero.wav", 1, "zero");
    Recording("d/letras/_MENOS.wav", 2, "MENOS");
    const char* words[] = {"sete", "cinco", "mil", "e", "duzento", "cinquen", "cem"};
    uint8_t value = 3;
    for (const char* word : words) {
      Recording(std::string("d/letras/_") + word + ".wav", value++, word);
    }
    SpeechStartup(0, "");
    ASSERT_TRUE(diphone::DiphoneSynthStarted());
  }
};

TEST_F(Speaking, EachPieceOfATextIsSaidItsOwnWay) {
  struct Case {
    const char* text;
    const char* played;
    size_t pause_steps;  // of 50 ms
  };
  const Case cases[] = {
      // Letter runs (blanks included) go to the diphone synthesizer as one
      // phrase; punctuation is named and followed by its pause.
      {"Sim. Nao", "S I M | . | N A O", 6},
      {"Sim. N\343o", "S I M | . | N A ~ O", 6},
      {"Sim, nao", "S I M | , | N A O", 2},
      {"(a)", "( | A | )", 8},
      // A word without vowels is spelled, by the letters as written.
      {"a;b", "A | ; | b", 4},
      {"a - b", "A | - | b", 2},
      // A mark not before a blank is named without a pause.
      {"a.b", "A | . | b", 0},
      {"a#b\tc", "A | # | b | c", 0},
      // Zeros, numbers up to six digits, longer ones and hyphens spelled.
      {"007", "zero | zero | sete", 0},
      {"1250", "mil e duzento e cinquen", 0},
      {"100000", "cem mil", 0},
      {"1234567", "1 | 2 | 3 | 4 | 5 | 6 | 7", 0},
      {"12-34", "1 | 2 | - | 3 | 4", 0},
      {"-5", "MENOS | cinco", 0},
      // The hyphen inside a word is silent.
      {"a-b", "A | b", 0},
      {"a-ba", "A | B A", 0},
      // From the fifth of a run of one symbol on: clicks. Letters between
      // them neither count nor reset the count.
      {"!!!!!!", "! | ! | ! | ! | click | click", 0},
      {"a.b.c.d.e.f", "A | . | b | . | c | . | d | . | E | click | f", 0},
      // The colon of "://" is named without its pause.
      {"abc://def", "A B C | : | / | / | D E F", 0},
      // "www" before a dot is spelled; alone its run has a blank and is not.
      {"www.", "w | w | w | .", 6},
      {"www", "U U U", 0},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    Record();
    testing::FakeConsoleReset();
    SpeakText(c.text);
    EXPECT_EQ(Played(), c.played) << c.text;
    EXPECT_EQ(PauseSteps(), c.pause_steps) << c.text;
    EXPECT_EQ(QueuedWaveBlocks(), 0) << c.text;
  }
}

TEST_F(Speaking, AKeyStopsSpeechAndSilencesLaterCallsUntilRead) {
  const int64_t start = platform::ClockMs();
  FakeConsoleTypeAt(start + 10, 'k');
  SpeakText("Sim. Nao");
  EXPECT_EQ(Played(), "S I M");
  EXPECT_EQ(platform::ClockMs(), start + 10);
  EXPECT_EQ(QueuedWaveBlocks(), 0);
  EXPECT_TRUE(StopRequested());
  SpeakText("Nao");
  SpellText("abc");
  PunctuationPause(". ");
  PauseMs(1000);
  EXPECT_EQ(Played(), "S I M");
  EXPECT_EQ(PauseSteps(), 0u);
  EXPECT_EQ(platform::ClockMs(), start + 10);
  EXPECT_EQ(FakeConsoleKeyCount(), 1u);  // never read by the speech code
  // Read, and speech is heard again.
  Console().ReadKey();
  SpeakText("a");
  EXPECT_EQ(Played(), "S I M | A");
}

TEST_F(Speaking, TheEndToneEmptiesTheKeyboardQueue) {
  FakeConsolePressKey('a');
  FakeConsolePressKey('b');
  PlayEndTone();
  EXPECT_EQ(FakeConsoleKeyCount(), 0u);
  EXPECT_EQ(Played(), "tone");
  const std::string tone = RawBlocks().at(0);
  ASSERT_EQ(tone.size(), 512u);
  const uint8_t pattern[8] = {128, 112, 96, 80, 64, 80, 96, 112};
  for (size_t i = 0; i < 511; ++i) {
    EXPECT_EQ(static_cast<uint8_t>(tone[i]), pattern[i % 8]) << i;
  }
  EXPECT_EQ(static_cast<uint8_t>(tone[511]), 128);
}

TEST_F(Speaking, TheClickIsTheSameBurstInEveryRun) {
  SetRandomSeed(0);
  SpeakingInitialise();
  SetRandomSeed(0);
  std::string burst;
  for (int i = 0; i < 64; ++i) burst += static_cast<char>(128 + RandomDraw(60));
  PlayRepeatClick();
  const std::string click = RawBlocks().at(0);
  EXPECT_EQ(click, burst + std::string(192, '\x80'));
}

TEST_F(Speaking, WriteLnAndSpeakShowsAndSpeaks) {
  WriteLnAndSpeak("ASSIM");
  EXPECT_EQ(FakeConsoleOutput(), "ASSIM\r\n");
  EXPECT_EQ(Played(), "A S S I M");
  WriteAndSpeak("a!");
  EXPECT_EQ(FakeConsoleOutput(), "ASSIM\r\na!");
  EXPECT_EQ(Played(), "A S S I M | A | !");
}

TEST(UpperCaseLatin1, LettersAndTheLatinOneUpperHalf) {
  EXPECT_EQ(UpperCaseLatin1("abz ABZ 19-!"), "ABZ ABZ 19-!");
  EXPECT_EQ(UpperCaseLatin1("\347\343\351\340\377"), "\307\303\311\300\337");
  EXPECT_EQ(UpperCaseLatin1("\304\252\337"), "\304\252\337");  // below 224: unchanged
}

TEST_F(Speaking, PausesAreStepsOfFiftyMilliseconds) {
  struct Case {
    int32_t ms;
    size_t steps;
  };
  for (const Case& c : {Case{0, 0}, Case{49, 0}, Case{50, 1}, Case{120, 2}, Case{-100, 0}}) {
    testing::FakeConsoleReset();
    PauseMs(c.ms);
    EXPECT_EQ(PauseSteps(), c.steps) << c.ms;
  }
}

// An engine whose speech lasts a second, with a wake-up at its end as the
// real adapters post them.
class TimedEngine : public SpeechEngineAdapter {
 public:
  struct Log {
    std::vector<std::pair<int64_t, std::string>> spoken;
    int finishes = 0;
  };
  explicit TimedEngine(Log& log) : log_(log) {}
  bool Start(int32_t, int32_t, int32_t, std::string_view) override { return true; }
  void Finish() override { ++log_.finishes; }
  void Speak(std::string_view text) override {
    log_.spoken.emplace_back(platform::ClockMs(), std::string(text));
    until_ = platform::ClockMs() + 1000;
    platform::PostAt(until_, Console().Window(), kEngineWakeMessage);
  }
  bool IsSpeaking(int32_t) override { return platform::ClockMs() < until_; }
  void Silence() override { until_ = 0; }

 private:
  Log& log_;
  int64_t until_ = 0;
};

TEST_F(Speaking, WithAnEngineTheWholeTextGoesToItOneAfterTheOther) {
  TimedEngine::Log log;
  InstallSpeechEngine(EngineRoute::kSapi5, std::make_unique<TimedEngine>(log));
  Settings("SAPI=S\r\n[SERVFALA]\r\nTIPOSAPI=5\r\n[SINTETIZADOR]\r\nDIFONES3=TESTE\r\n");
  diphone::DiphoneSynthFinish();
  SpeechServiceInitialise();
  SpeechStartup(0, "");
  ASSERT_TRUE(EngineActive());
  const int64_t start = platform::ClockMs();
  SpeakText("Sim. 007");
  EXPECT_EQ(platform::ClockMs(), start);  // handed over, not waited for
  SpeakText("dois");
  ASSERT_EQ(log.spoken.size(), 2u);
  EXPECT_EQ(log.spoken[0], std::make_pair(start, std::string("Sim. 007")));
  EXPECT_EQ(log.spoken[1], std::make_pair(start + 1000, std::string("dois")));
  EXPECT_TRUE(Blocks().empty());
  // A waiting key: nothing more is handed over.
  FakeConsolePressKey('x');
  SpeakText("tres");
  EXPECT_EQ(log.spoken.size(), 2u);
  Console().ReadKey();
  SpeechShutdown();
  EXPECT_EQ(log.finishes, 1);
  EXPECT_FALSE(EngineActive());
  EXPECT_FALSE(diphone::DiphoneSynthStarted());
}

TEST_F(Speaking, ShutdownWaitsForTheSoundAndFinishesTheSynthesizer) {
  // One second of silence playing.
  std::vector<uint8_t> image(44 + 11025, 128);
  MakeWaveHeader(image, 11025, 11025, 8, 1);
  const int64_t start = platform::ClockMs();
  PlayWaveImage(image);
  SpeechShutdown();
  EXPECT_EQ(platform::ClockMs(), start + 1000);
  EXPECT_FALSE(diphone::DiphoneSynthStarted());
  SpeakText("a");  // after the shutdown: nothing, and no failure
  EXPECT_EQ(Blocks().size(), 1u);
}

}  // namespace
}  // namespace zb

namespace zb {
namespace {

using testing::SpeechServiceTest;

// The same test voice, with the reading layer's setting as given.
class SpeakingEverydayText : public SpeechServiceTest {
 protected:
  void SetUp() override {
    SpeechServiceTest::SetUp();
    Letters();
    Recording("d/letras/_cinco.wav", 3, "cinco");
    Recording("d/letras/_MENOS.wav", 2, "MENOS");
  }
  void Start(const std::string& reading_line) {
    Settings(reading_line +
             "[SINTETIZADOR]\r\nDIFONES3=TESTE\r\nCORTEFON3=0\r\nSOBRAFON3=0\r\nINTERPAL3=0\r\n");
    SpeechStartup(0, "");
    ASSERT_TRUE(diphone::DiphoneSynthStarted());
  }
  std::string Said(const std::string& text) {
    Record();
    testing::FakeConsoleReset();
    SpeakText(text);
    return Played();
  }
};

TEST_F(SpeakingEverydayText, OffOrAbsentTheTextIsSpokenAsWritten) {
  for (const char* setting : {"", "LEITURA=N\r\n", "LEITURA=\r\n"}) {
    Start(setting);
    EXPECT_EQ(TextForVoice("5 horas, R$ 5"), "5 horas, R$ 5") << setting;
    EXPECT_EQ(Said("5 horas"), "cinco | H O R A S") << setting;
    EXPECT_EQ(Said("-5"), "MENOS | cinco") << setting;
    diphone::DiphoneSynthFinish();
  }
}

TEST_F(SpeakingEverydayText, OnTheDiphoneVoiceHearsTheWordsAndNoTypography) {
  Start("LEITURA=S\r\n");
  EXPECT_EQ(TextForVoice("2 horas"), "duas horas");
  EXPECT_EQ(Said("2 horas"), "D U A S H O R A S");
  // Curly quotes would be letters in the voice's letter map: they go.
  EXPECT_EQ(Said("\x93sim\x94"), "S I M");
  EXPECT_EQ(Said("-5"), "M E N O S C I N C O");
}

TEST_F(SpeakingEverydayText, OnTheEngineGetsTheTextAsItIsSaid) {
  TimedEngine::Log log;
  InstallSpeechEngine(EngineRoute::kSapi5, std::make_unique<TimedEngine>(log));
  Settings(
      "SAPI=S\r\nLEITURA=S\r\n[SERVFALA]\r\nTIPOSAPI=5\r\n[SINTETIZADOR]\r\nDIFONES3=TESTE\r\n");
  SpeechStartup(0, "");
  ASSERT_TRUE(EngineActive());
  SpeakText("R$ 1,00 e ol\xE1 \x96 2 horas");
  ASSERT_EQ(log.spoken.size(), 1u);
  EXPECT_EQ(log.spoken[0].second, "um real e ol\xE1, duas horas");
  SpeechShutdown();
}

TEST_F(SpeakingEverydayText, LineEndsAndTabsSeparateWordsAndNeverClick) {
  Start("");
  // Line ends are not symbols: six of them in a row give no click.
  EXPECT_EQ(Said("a\n\n\n\n\n\nb"), "A | b");
  EXPECT_EQ(Said("a\r\n\tb"), "A | b");
  // Ten lines of text: no click from the fifth line end on.
  std::string lines;
  for (int i = 0; i < 10; ++i) lines += "a\n";
  const std::string heard = Said(lines);
  EXPECT_EQ(heard.find("click"), std::string::npos) << heard;
  EXPECT_EQ(std::count(heard.begin(), heard.end(), 'A'), 10);
}

TEST_F(SpeakingEverydayText, ARunLongerThanTheTranslatorsLimitIsSpokenWhole) {
  Start("");
  // 2100 characters in one run of letters and blanks: every word is heard,
  // not only those of the first 999 characters.
  std::string run;
  for (int i = 0; i < 700; ++i) run += "ab ";
  const std::string heard = Said(run);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), 'A'), 700);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), 'B'), 700);
  // A single word longer than the limit is cut at it, and still said whole.
  const std::string word(1500, 'a');
  const std::string long_word = Said(word);
  EXPECT_EQ(std::count(long_word.begin(), long_word.end(), 'A'), 1500);
}

}  // namespace
}  // namespace zb
