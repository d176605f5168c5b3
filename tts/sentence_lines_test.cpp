/*
 * Cutting a text into sentences must not change what is spoken, and these tests check that at
 * three levels. NextSentenceStart is tried on plain strings; SentenceLines is compared with the
 * same language stages run once over the whole text; and the real synthesizer's sound from
 * TtsSpeak is compared with that of the whole text's lines. The last two need the voice tables of
 * the build's data folder, which ShippedStages loads and ShippedEngine builds on.
 */
#include "tts/sentence_lines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text.h"
#include "platform/system/paths.h"
#include "platform/system/testing/environment.h"
#include "tts/engine.h"
#include "tts/normalise.h"
#include "tts/testing/engine_fixture.h"

namespace zb::tts {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const fs::path kShippedVoice = ZELBAR_TEST_BUILD_DIR "/data/qelmar/zuvratts";

// Texts whose sentence ends meet every stage's edge cases: abbreviations
// before a point, ordinals, numbers with points, ellipses, questions and
// exclamations (intonation patterns), a dash after a point, a letter alone,
// line ends, no mark at the end.
const std::vector<std::string>& Texts() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    // A mark does not always cut: in "Fim. - Começo. A." the dash stops the first one, so the
    // first piece runs up to the A. A point before a line end does not cut either, because only a
    // blank counts.
    for (const char* utf8 : {
             "Ol\xC3\xA1, mundo. Como vai voc\xC3\xAA? Muito bem!",
             "O Sr. Silva chegou. A Sra. Souza tamb\xC3\xA9m. Ele foi o 1o. a chegar.",
             "Custa 3.50 reais. S\xC3\xA3o 1.250 pessoas. Em 2024 ser\xC3\xA1 melhor.",
             "Bem... Vamos embora.  Agora!   J\xC3\xA1 vou.",
             "Fim. - Come\xC3\xA7o. A. B. Cd. Ef",
             "Voc\xC3\xAA n\xC3\xA3o deve se preocupar, vai suportar todas as provas. Voc\xC3\xAA "
             "deve trabalhar duro confiando em si mesmo.\r\nEst\xC3\xA1 claro que n\xC3\xA3o "
             "pode. Mais amor? Por favor! Sim. Ol\xC3\xA1",
             "Casas. Amores e dores. Mar aberto. Ir embora.",
         }) {
      t.push_back(Utf8ToCp1252(utf8));
    }
    return t;
  }();
  return texts;
}

// The shipped voice's tables.
class ShippedStages : public ::testing::Test {
 protected:
  // All tables must load: with an empty diphone list every join of two phonemes would get a filler
  // line "_ 50".
  void SetUp() override {
    ASSERT_TRUE(abbreviations_.LoadAbbreviations(kShippedVoice / "portug.abr"));
    ASSERT_TRUE(prosody_.LoadProsody(kShippedVoice / "portug.pro"));
    ASSERT_TRUE(pronunciation_.LoadPronunciationData(kShippedVoice / "portug.nrl",
                                                     kShippedVoice / "portug.exc"));
    ASSERT_TRUE(timing_.LoadDiphoneList(kShippedVoice / "portug.dfn"));
  }

  // The stages on the whole text at once, with timing tables of their own.
  PhoLineList Whole(const std::string& text, double durations, double pitch) {
    // BuildPhonemeLines keeps its last phonemes in the object, so a separate one leaves the state
    // of timing_ alone. The checks here are EXPECT ones because gtest's ASSERT macros need a
    // function returning void.
    PhonemeTiming timing;
    EXPECT_TRUE(timing.LoadDiphoneList(kShippedVoice / "portug.dfn"));
    const TokenList tokens = TokeniseForProsody(NormaliseText(text, abbreviations_), prosody_);
    return timing.BuildPhonemeLines(
        TranscribeTokens(AssignIntonation(tokens, prosody_, true), pronunciation_), prosody_,
        durations, pitch);
  }

  // Each sentence's lines, as the engine gets them.
  std::vector<PhoLineList> Sentences(const std::string& text, double durations, double pitch) {
    // The object keeps only a view of the text and references to the tables, so both must outlive
    // it.
    SentenceLines sentences(text,
                            {abbreviations_, prosody_, pronunciation_, timing_, durations, pitch});
    std::vector<PhoLineList> all;
    while (auto lines = sentences.Next()) {
      all.push_back(*lines);
      EXPECT_LT(all.size(), 1000u);
      // Done turns true together with the last sentence's lines, so the loop normally ends here;
      // the Next after it must still give nothing.
      if (sentences.Done()) break;
    }
    EXPECT_TRUE(sentences.Done());
    EXPECT_FALSE(sentences.Next());
    return all;
  }

  AbbreviationDictionary abbreviations_;
  ProsodySettings prosody_;
  PronunciationData pronunciation_;
  PhonemeTiming timing_;
};

TEST(NextSentenceStart, CutsAfterAMarkAndABlankWhereAWordBegins) {
  struct Case {
    std::string text;
    size_t from;
    size_t cut;
  };
  // "Sr. Bob" is cut at 4 because this function knows no abbreviations; ReadSentence joins such
  // pieces again. "Oi. A" gives its size, 5, since one character is left, while "Oi. Ab" is cut at
  // 4.
  const Case cases[] = {
      {"Oi. Tchau.", 0, 4},
      {"Oi!  Tchau", 0, 5},
      {"Oi? 5 reais", 0, 4},
      {"Sr. Bob", 0, 4},
      {"Oi.Tchau", 0, 8},
      {"Oi. - sim", 0, 9},
      {"Oi. A", 0, 5},
      {"Oi. Ab", 0, 4},
      {"Oi, tchau", 0, 9},
      {"Fim.", 0, 4},
      {"A. B. Cd", 0, 3},
      {"A. B", 0, 4},
      {"Oi. Tchau. Sim", 4, 11},
      {"Oi.\nTchau", 0, 9},
      {"", 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NextSentenceStart(c.text, c.from), c.cut) << c.text;
}

TEST_F(ShippedStages, TheSentencesLinesJoinedAreTheWholeTextsLines) {
  for (const std::string& text : Texts()) {
    // Durations are truncated line by line: a 100 ms phoneme after the stress mark, outside a
    // phrase's last syllable, gives 100 * 145 * 0.5 = 7250, then 72. Cutting the text must leave
    // each such result as it is.
    for (const auto& [durations, pitch] : {std::pair{0.8, 1.0}, std::pair{0.5, 1.6}}) {
      const PhoLineList whole = Whole(text, durations, pitch);
      PhoLineList joined;
      const auto sentences = Sentences(text, durations, pitch);
      for (const auto& lines : sentences) joined.insert(joined.end(), lines.begin(), lines.end());
      EXPECT_EQ(joined, whole) << text;
      // A text read as one piece would pass the comparison without testing any join.
      EXPECT_GT(sentences.size(), 1u) << text;
    }
  }
}

TEST_F(ShippedStages, TheFirstSentenceComesWithoutTheRestOfTheText) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "A sorte sorri para quem trabalha. ";
  const auto sentences = Sentences(text, 0.8, 1.0);
  // The blank after the last point starts no further sentence, so the count is exactly 200.
  ASSERT_EQ(sentences.size(), 200u);
  const PhoLineList whole = Whole(text, 0.8, 1.0);
  // Every sentence but the last has the same lines, the first included.
  for (size_t i = 1; i + 1 < sentences.size(); ++i) EXPECT_EQ(sentences[i], sentences[1]);
  ASSERT_LT(sentences[0].size(), whole.size());
  // The three-iterator std::equal reads as many lines from whole as the first sentence has; the
  // size check before it keeps that in range.
  EXPECT_TRUE(std::equal(sentences[0].begin(), sentences[0].end(), whole.begin()));
}

TEST_F(ShippedStages, AnAbbreviationsPointDoesNotCutTheSentence) {
  // The first cut falls at 6, after "Sr. ", but those tokens do not end with the boundary token,
  // so ReadSentence goes on to 20, where "Ele" begins.
  const std::string text = "O Sr. Silva chegou. Ele entrou.";
  const auto sentences = Sentences(text, 0.8, 1.0);
  ASSERT_EQ(sentences.size(), 2u);
  const std::string first = [&] {
    std::string all;
    for (const auto& line : sentences[0]) all += line + "\n";
    return all;
  }();
  EXPECT_NE(first.find("senhor"), std::string::npos) << first;
  EXPECT_NE(first.find("chegou"), std::string::npos) << first;
}

// The real synthesizer on the shipped voice: the sound of a text spoken
// sentence by sentence is, sample for sample, the sound of its whole lines.
class ShippedEngine : public ShippedStages {
 protected:
  void SetUp() override {
    ShippedStages::SetUp();
    // Inside zb::tts, testing:: means zb::tts::testing, so gtest's own namespace is written
    // ::testing. This folder holds the real synthesizer, not the fake one.
    zb::testing::SetEnv("ZELBAR_LIBPATH", testing::kBuiltMbrolaFolder.string());
    // The engine takes Windows-style paths.
    const auto file = [](const char* name) {
      return platform::WindowsPathOf(kShippedVoice / name).value_or("");
    };
    ASSERT_TRUE(TtsStart(file("br4"), file("portug.nrl"), file("portug.exc"), file("portug.abr"),
                         file("portug.pro"), file("portug.dfn")));
    // Each block arrives as a wave image with its own header. Dropping the header leaves samples
    // that join up, so the two ways of speaking may split the sound into different blocks and
    // still compare equal.
    SetTtsBlockSink([this](std::span<const uint8_t> image) {
      sound_.insert(sound_.end(), image.begin() + kWaveHeaderBytes, image.end());
      ++blocks_;
    });
  }
  void TearDown() override {
    // The sink captures this fixture, so it is removed before the vectors it writes to are
    // destroyed.
    SetTtsBlockSink({});
    TtsFinish();
    TtsSetProsodyFactors(1.0, 1.0);
    zb::testing::UnsetEnv("ZELBAR_LIBPATH");
  }
  static constexpr size_t kWaveHeaderBytes = 44;
  std::vector<uint8_t> sound_;
  size_t blocks_ = 0;
};

TEST_F(ShippedEngine, TheSoundSpokenSentenceBySentenceIsTheWholeTextsSound) {
  // Must match the factors given to Whole: its lines carry them already, while TtsSpeak applies
  // the engine's own.
  TtsSetProsodyFactors(0.8, 1.0);
  for (const std::string& text : Texts()) {
    sound_.clear();
    ASSERT_TRUE(TtsSpeakLines(Whole(text, 0.8, 1.0)));
    const std::vector<uint8_t> whole = sound_;
    sound_.clear();
    EXPECT_TRUE(TtsSpeak(text));
    ASSERT_GT(whole.size(), 16000u) << text;
    // Compared as a bool so that a failure reports the two sizes rather than the bytes.
    EXPECT_TRUE(sound_ == whole) << text << ": " << sound_.size() << " bytes, whole "
                                 << whole.size();
  }
}

TEST_F(ShippedEngine, TtsStopEndsTheSynthesisOfTheRestOfTheText) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "A sorte sorri para quem trabalha. ";
  // Replaces the fixture's sink, so the stop comes from inside the third block's delivery, while
  // TtsSpeak is still running. The call must still answer true, and no fourth block may follow.
  SetTtsBlockSink([this](std::span<const uint8_t> image) {
    sound_.insert(sound_.end(), image.begin() + kWaveHeaderBytes, image.end());
    if (++blocks_ == 3) TtsStop();
  });
  EXPECT_TRUE(TtsSpeak(text));
  EXPECT_EQ(blocks_, 3u);
  EXPECT_LT(sound_.size(), 3u * 32000);
  // The next text is spoken whole.
  blocks_ = 0;
  sound_.clear();
  // A sink without the stop: the earlier one would stop again at a third block, as the count
  // restarts from 0.
  SetTtsBlockSink([this](std::span<const uint8_t> image) {
    sound_.insert(sound_.end(), image.begin() + kWaveHeaderBytes, image.end());
    ++blocks_;
  });
  EXPECT_TRUE(TtsSpeak("Outra frase."));
  EXPECT_GT(blocks_, 0u);
}

}  // namespace
}  // namespace zb::tts
