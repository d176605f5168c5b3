// The engine's Portuguese data as shipped: the files load with the stages'
// own loaders, words are read and stressed as Brazilian Portuguese says
// them, every phoneme the rules write is in the voice, every join a large
// word list needs exists or is bridged, and the prosody gives statements,
// questions, exclamations and lists their tunes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "voices/builder/phoneme_set.h"
#include "voices/engine/shipped_data.h"
#include "voices/measure/prosody_measures.h"

namespace zb::engine_data {
namespace {

constexpr char kUnstressedMark = '\xA8';  // ¨

class EngineData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { voice_ = new ShippedVoice; }
  static void TearDownTestSuite() {
    delete voice_;
    voice_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(voice_->loaded) << "cannot load " << DataFolder(); }

  // The phonemes of one word (typed in UTF-8) separated by blanks, ">"
  // before the stressed one, "¨" left out.
  static std::string Read(const std::string& utf8_word) {
    std::string out;
    for (const std::string& line : voice_->Phonemes(Utf8ToCp1252(utf8_word))) {
      if (line.empty() || line[0] == ';' || line[0] == '_') continue;
      std::string phone;
      for (const char c : line) {
        if (c != kUnstressedMark) phone += c;
      }
      if (!out.empty()) out += ' ';
      out += phone;
    }
    return out;
  }

  static ShippedVoice* voice_;
};

ShippedVoice* EngineData::voice_ = nullptr;

TEST_F(EngineData, TheFilesLoadWithTheStagesOwnLoaders) {
  EXPECT_GT(voice_->pronunciation.rules().size(), 300u);
  EXPECT_GT(voice_->pronunciation.exceptions().size(), 100u);
  EXPECT_GT(voice_->abbreviations.size(), 50u);
  EXPECT_EQ(voice_->abbreviations.LookupAbbreviation("Sr"), "senhor");
  EXPECT_EQ(voice_->abbreviations.LookupAbbreviation("Dra"), "doutora");
  EXPECT_EQ(voice_->abbreviations.LookupAbbreviation("Prof"), "professor");
  EXPECT_EQ(voice_->abbreviations.LookupAbbreviation("Profa"), "professora");
  EXPECT_EQ(voice_->abbreviations.LookupAbbreviation("av"), "avenida");
  EXPECT_EQ(voice_->abbreviations.LookupAbbreviation("etc"), Utf8ToCp1252("etcétera"));
  EXPECT_EQ(voice_->abbreviations.LookupAbbreviation(Utf8ToCp1252("pág")), Utf8ToCp1252("página"));
  EXPECT_EQ(voice_->abbreviations.LookupAbbreviation("tel"), "telefone");
  EXPECT_EQ(voice_->abbreviations.LookupAbbreviation("casa"), "");
  EXPECT_GT(voice_->timing.diphone_count(), 1900u);
  // The database speaks at a flat 110 Hz; level 5 keeps that pitch and
  // level 0 sets no target.
  EXPECT_EQ(voice_->prosody.hertz(), 110);
  EXPECT_EQ(voice_->prosody.pitch_levels()[5], 100);
  EXPECT_EQ(voice_->prosody.pitch_levels()[0], 0);
}

TEST_F(EngineData, AbbreviationsAreExpandedInRunningText) {
  EXPECT_EQ(tts::NormaliseText("Sr. Silva e Dra. Lima", voice_->abbreviations),
            "senhor Silva e doutora Lima");
  EXPECT_EQ(
      Cp1252ToUtf8(tts::NormaliseText(Utf8ToCp1252("Av. Brasil, pág. 3"), voice_->abbreviations)),
      "avenida Brasil, página três ");
}

struct Expected {
  const char* word;  // UTF-8
  const char* phones;
};

TEST_F(EngineData, WordsAreReadAndStressedAsBrazilianPortuguese) {
  const Expected table[] = {
      {"casa", "k >a z @"},
      {"amor", "a m >o r2"},
      {"falam", "f >a l anw"},
      {"jardim", "Z a r2 dZ >in"},
      {"museu", "m u z >e w"},
      {"rua", "R >u @"},
      {"pegue", "p >e g I"},
      {"aquilo", "a k >i l U"},
      {"comprei", "k on p r >e y"},
      {"fui", "f >u y"},
      {"urubu", "u r u b >u"},
      {"café", "k a f >E"},
      {"casas", "k >a z @ s2"},
      {"chave", "S >a v I"},
      {"carro", "k >a R U"},
      {"rato", "R >a t U"},
      {"porta", "p >O r2 t @"},
      {"mar", "m >a r2"},
      {"mas", "m >a s2"},
      {"gente", "Z >en tS I"},
      {"tia", "tS >i @"},
      {"dia", "dZ >i @"},
      {"leite", "l >e y tS I"},
      {"ponte", "p >on tS I"},
      {"cantar", "k an t >a r2"},
      {"homem", ">O m enj"},
      {"nação", "n a s >anw"},
      {"mãe", "m >anj"},
      {"lhe", "L >I"},
      {"ninho", "n >i J U"},
      {"exemplo", "e z >en p l U"},
      {"táxi", "t >a k s i"},
      {"de", "dZ I"},
      {"não", "n anw"},
      {"hoje", ">o Z I"},
      {"quatro", "k w >a t r U"},
      {"guerra", "g >E R @"},
      {"água", ">a g w @"},
      {"cinquenta", "s in k w >en t @"},
      {"sol", "s >O w"},
      {"filho", "f >i L U"},
      {"mesmo", "m >e z m U"},
      {"caixa", "k >a y S @"},
      {"exato", "e z >a t U"},
      {"próximo", "p r >O s i m U"},
      {"sexo", "s >E k s U"},
      {"cidade", "s i d >a dZ I"},
      {"muito", "m >un y t U"},
      {"ainda", "a >in d @"},
      {"meio", "m >e y U"},
      {"praia", "p r >a y @"},
      {"ideia", "i d >E y @"},
      {"boia", "b >O y @"},
      {"história", "i s2 t >O r y @"},
      {"número", "n >u m e r U"},
      {"vídeo", "v >i dZ y U"},
      {"família", "f a m >i l i @"},
      {"rio", "R >i w"},
      {"ao", "a w"},
      {"adjetivo", "a dZ i Z e tS >i v U"},
      {"homens", ">O m enj s2"},
      {"órgãos", ">O r2 g anw s2"},
      {"olhos", ">O L U s2"},
      {"nova", "n >O v @"},
      {"novo", "n >o v U"},
      {"você", "v o s >e"},
      {"também", "t an b >enj"},
      {"cama", "k >an m @"},
      {"banho", "b >an J U"},
      {"luz", "l >u s2"},
      {"nascer", "n a s >e r2"},
      {"exceção", "e s e s >anw"},
      {"atuais", "a t u >a y s2"},
      {"constituinte", "k on s2 tS i t u >in tS I"},
      {"alantoideo", "a l an t >O y dZ y U"},
      {"reais", "R e >a y s2"},
      {"vi o mar", "v i u m >a r2"},
      // A final r or s links to the vowel of the next word...
      {"mar azul", "m >a r a z >u w"},
      {"mar bonito", "m >a r2 b o n >i t U"},
      {"mas agora", "m >a z a g >O r @"},
      // ...but not to a word that begins with its stressed vowel.
      {"mas antes", "m >a s2 >an tS I s2"},
      {"mar, azul", "m >a r2 a z >u w"},
  };
  for (const Expected& e : table) EXPECT_EQ(Read(e.word), e.phones) << e.word;
}

TEST_F(EngineData, EveryRuleLineIsOneRuleEndedByItsBar) {
  std::ifstream in(DataFile(".nrl"), std::ios::binary);
  std::set<std::string> seen;
  size_t rules = 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    // A "|" before the centre is a context class; the output ends at the
    // first one after the "=".
    const size_t open = line.find('('), close = line.find(')'), equals = line.find('='),
                 bar = line.find('|', equals);
    const std::string shown = Cp1252ToUtf8(line);
    ASSERT_TRUE(open < close && close < equals && bar != std::string::npos) << shown;
    // What follows the bar is a note, never a second rule run into the first.
    EXPECT_EQ(line.find(")=", bar), std::string::npos) << shown;
    // The same contexts twice: the second could never apply.
    EXPECT_TRUE(seen.insert(line.substr(0, equals)).second) << shown;
    ++rules;
  }
  EXPECT_EQ(rules, voice_->pronunciation.rules().size());
}

TEST_F(EngineData, EveryPhonemeTheRulesWriteIsInTheVoice) {
  std::set<std::string> known;
  for (const auto& phone : voices::PhoneSet()) known.insert(phone.name);
  const tts::RuleTable& rules = voice_->pronunciation.rules();
  size_t outputs = 0;
  for (int c = 32; c < 256; ++c) {
    for (const tts::Rule& rule : rules.RulesFor(static_cast<char>(c))) {
      const std::string where = Cp1252ToUtf8(rule.left + "(" + rule.centre + ")" + rule.right);
      // Only the first characters of an output are written; none may be lost.
      EXPECT_LE(rule.output.size(), tts::RuleTable::kUsedOutput) << where;
      std::stringstream phones(rule.output);
      for (std::string phone; std::getline(phones, phone, '&');) {
        if (!phone.empty() && phone[0] == kUnstressedMark) phone.erase(0, 1);
        EXPECT_EQ(known.count(phone), 1u) << where << " writes \"" << Cp1252ToUtf8(phone) << '"';
        ++outputs;
      }
    }
  }
  EXPECT_GT(outputs, 300u);
}

TEST_F(EngineData, EveryPhonemeHasADurationOrTheNasalDiphthongsDefault) {
  std::set<std::string> timed;
  for (const auto& d : voice_->prosody.durations()) timed.insert(d.phoneme);
  for (const auto& phone : voices::PhoneSet()) {
    if (phone.name == "_") continue;  // a pause line carries its own length
    if (phone.name.size() > 2) {
      // The table keeps names of two characters; these take 100 ms.
      EXPECT_EQ(tts::PhonemeDuration(phone.name, voice_->prosody), 100) << phone.name;
    } else {
      EXPECT_EQ(timed.count(phone.name), 1u) << phone.name;
    }
  }
  for (const char* pause : {"_,", "_.", "_?", "_!", "_:", "_;", "__"}) {
    EXPECT_EQ(timed.count(pause), 1u) << pause;
  }
}

// The symbol of a pho line ("k 85 50 110" gives "k"); empty for comments
// and word ends.
std::string SymbolOf(const std::string& line) {
  if (line.empty() || line[0] == ';') return {};
  return line.substr(0, line.find(' '));
}

// The diphones of portug.dfn as the synthesizer knows them, "first-second"
// with their case: the join filler's look-up ignores case, the voice does not.
std::set<std::string> VoiceDiphones() {
  std::set<std::string> names;
  std::ifstream in(DataFile(".dfn"), std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string first, second;
    if (fields >> first >> second && first[0] != ';' && first[0] != '!' && first[0] != '*') {
      names.insert(first + "-" + second);
    }
  }
  return names;
}

TEST_F(EngineData, EveryJoinOfAWordListIsInTheVoiceOrBridged) {
  const std::set<std::string> diphones = VoiceDiphones();
  ASSERT_GT(diphones.size(), 1900u);
  std::ifstream dic("/usr/share/hunspell/pt_BR.dic", std::ios::binary);
  if (!dic) GTEST_SKIP() << "the hunspell-pt-br word list is not installed";
  // Every 40th word, forty words to a text, so joins across words count too.
  std::vector<std::string> texts(1);
  size_t words = 0;
  std::string line;
  for (size_t n = 0; std::getline(dic, line); ++n) {
    if (n == 0 || n % 40 != 0) continue;
    const std::string word = Utf8ToCp1252(line.substr(0, line.find('/')));
    if (texts.back().size() > 400) texts.emplace_back();
    texts.back() += word + " ";
    ++words;
  }
  EXPECT_GT(words, 7000u);
  // Each phoneme and the one before it, fillers included, must be a unit of
  // the voice.
  size_t joins = 0, missing = 0;
  std::string examples;
  for (const std::string& text : texts) {
    std::string previous = "_";
    for (const std::string& pho : voice_->PhoLines(text)) {
      const std::string symbol = SymbolOf(pho);
      if (symbol.empty()) continue;
      ++joins;
      if (diphones.count(previous + "-" + symbol) == 0 && ++missing <= 10) {
        examples += " " + previous + "-" + symbol;
      }
      previous = symbol;
    }
  }
  EXPECT_GT(joins, 50000u);
  EXPECT_EQ(missing, 0u) << "joins the voice lacks:" << examples;
}

TEST_F(EngineData, TheStressLengthensTheStressedSyllableOnly) {
  // casa inside a phrase: k, the stressed a at 145 %, then z and a at their
  // own length; at the phrase's end its last syllable is longer, z by 120 %
  // and a by 140 %.
  const auto phones_of = [&](const char* text) {
    std::vector<std::string> phones;
    for (const std::string& l : voice_->PhoLines(text)) {
      if (!SymbolOf(l).empty() && SymbolOf(l) != "_") phones.push_back(l);
    }
    return phones;
  };
  const auto base = [&](const char* p) { return tts::PhonemeDuration(p, voice_->prosody); };
  const auto duration = [](const std::string& line) { return line.substr(0, line.find(' ', 2)); };
  struct Case {
    const char* text;
    int z_percent, a_percent;
  };
  for (const Case& c : {Case{"casa nova", 100, 100}, Case{"casa", 120, 140}}) {
    const std::vector<std::string> phones = phones_of(c.text);
    ASSERT_GE(phones.size(), 4u) << c.text;
    EXPECT_EQ(duration(phones[0]), "k " + std::to_string(base("k"))) << c.text;
    EXPECT_EQ(duration(phones[1]), "a " + std::to_string(base("a") * 145 / 100)) << c.text;
    EXPECT_EQ(phones[2], "z " + std::to_string(base("z") * c.z_percent / 100)) << c.text;
    EXPECT_EQ(duration(phones[3]), "@ " + std::to_string(base("@") * c.a_percent / 100)) << c.text;
  }
}

std::vector<std::string> Codes(const tts::CodedTokenList& items) {
  std::vector<std::string> codes;
  for (const std::string& item : items) codes.push_back(Cp1252ToUtf8(item));
  return codes;
}

using Items = std::vector<std::string>;

TEST_F(EngineData, EachKindOfSentenceTakesItsTune) {
  struct Tune {
    const char* text;  // UTF-8
    Items items;
  };
  const Tune table[] = {
      // A statement falls on its last stress.
      {"O menino come bolo.",
       {"055|", "556|O", "653|menino", "353|come", "331|bolo", "055|.", "055|"}},
      // A question rises on its last stress.
      {"Você vem amanhã?", {"055|", "575|Você", "553|vem", "385|amanhã", "055|?", "055|"}},
      {"Quem vem?", {"055|", "575|Quem", "585|vem", "055|?", "055|"}},
      // An exclamation rises high and falls.
      {"Que beleza!", {"055|", "544|Que", "492|beleza", "055|!", "055|"}},
      // The items of a list rise before the last falls.
      {"Comprei maçãs, peras e uvas.",
       {"055|", "575|Comprei", "567|maçãs", "055|,", "566|peras", "644|e", "431|uvas", "055|.",
        "055|"}},
  };
  for (const Tune& t : table) {
    EXPECT_EQ(Codes(voice_->Intonation(Utf8ToCp1252(t.text))), t.items) << t.text;
  }
}

// The pitch target of the stressed vowel of the last word, in hertz.
int LastStressPitch(const tts::PhoLineList& lines) {
  int pitch = 0;
  for (const std::string& l : lines) {
    std::istringstream fields(l);
    std::string symbol;
    int duration = 0, position = 0, hertz = 0;
    if (fields >> symbol >> duration >> position >> hertz && position == 80) pitch = hertz;
  }
  return pitch;
}

TEST_F(EngineData, QuestionsEndHighAndStatementsLowAroundTheVoicesPitch) {
  const int statement = LastStressPitch(voice_->PhoLines("Ele vem amanhã."));
  const int question = LastStressPitch(voice_->PhoLines(Utf8ToCp1252("Ele vem amanhã?")));
  const int exclamation = LastStressPitch(voice_->PhoLines(Utf8ToCp1252("Ele vem amanhã!")));
  EXPECT_LT(statement, 110);
  EXPECT_GT(question, 130);
  EXPECT_GT(exclamation, question);
  // Pauses and boundaries set no pitch target of their own.
  for (const std::string& l : voice_->PhoLines("Sim. Não.")) {
    if (SymbolOf(l) == "_") {
      EXPECT_EQ(l.find(' ', 2), std::string::npos) << l;
    }
  }
}

// A sentence as the engine speaks it at its shipped rate (factor 0.8).
voices::prosody::Utterance Spoken(ShippedVoice& voice, const char* utf8_text) {
  constexpr double kRateFactor = 0.8;
  const tts::PhoLineList lines = voice.timing.BuildPhonemeLines(
      voice.Phonemes(Utf8ToCp1252(utf8_text)), voice.prosody, kRateFactor, 1.0);
  return voices::prosody::ReadPhoLines(lines, 1.0);
}

TEST_F(EngineData, StatementsDeclineAndFallAtTheirEnd) {
  for (const char* text :
       {"O menino come bolo.", "Hoje o dia está bonito.", "A casa da minha avó fica perto do rio.",
        "Amanhã vamos visitar os nossos primos.",
        "O trabalho duro traz a recompensa que você espera."}) {
    const voices::prosody::SentenceFigures f =
        voices::prosody::MeasureSentence(Spoken(*voice_, text));
    // Semitones a second along the least-squares line through the targets;
    // espeak-ng's pt-br declines by 0.3 to 4 on such sentences, the most in
    // the shortest.
    EXPECT_LT(f.declination, -0.4) << text;
    EXPECT_GT(f.declination, -5.0) << text;
    ASSERT_TRUE(f.has_fall) << text;
    EXPECT_GT(f.final_fall, 1.0) << text;
    EXPECT_GT(f.end_below_mean, 2.0) << text;
  }
}

TEST_F(EngineData, QuestionsRiseToTheirHighestOnTheLastStress) {
  for (const char* text :
       {"Você vem amanhã?", "Onde fica a estação de trem?", "Quem vai trazer o bolo para a festa?",
        "Você gosta de música brasileira?", "Quando começa o filme?"}) {
    const voices::prosody::Utterance u = Spoken(*voice_, text);
    // The last stress target (at 80 % of its phoneme) against the targets
    // before it.
    size_t last_stress = u.pitch.size();
    for (size_t i = 0; i < u.pitch.size(); ++i) {
      for (const voices::prosody::Phone& phone : u.phones) {
        if (phone.stressed &&
            std::abs(phone.start_ms + 0.8 * phone.duration_ms - u.pitch[i].ms) < 0.5)
          last_stress = i;
      }
    }
    ASSERT_LT(last_stress, u.pitch.size()) << text;
    double mean = 0;
    for (size_t i = 0; i < last_stress; ++i) {
      EXPECT_LT(u.pitch[i].hz, u.pitch[last_stress].hz) << text;
      mean += voices::prosody::Semitones(u.pitch[i].hz);
    }
    mean /= static_cast<double>(last_stress);
    EXPECT_GT(voices::prosody::Semitones(u.pitch[last_stress].hz) - mean, 2.0) << text;
  }
}

TEST_F(EngineData, PitchTargetsAreSpreadOverTheVoicesRange) {
  std::vector<voices::prosody::Utterance> all;
  for (const char* text : voices::prosody::kSentences) all.push_back(Spoken(*voice_, text));
  const voices::prosody::TargetSpread spread = voices::prosody::SpreadOfTargets(all);
  EXPECT_GT(spread.count, 300u);
  EXPECT_GE(spread.distinct, 7u);
  // Once three in four targets were one of two values.
  EXPECT_LT(spread.top_two_share, 0.65);
}

}  // namespace
}  // namespace zb::engine_data
