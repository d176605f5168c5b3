// The voice's rules and exceptions against its inventory: every unit the
// translator writes for Portuguese words is in the inventory or reached
// through the synthesizer's fallbacks, and chosen words come out as the
// rules intend.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "diphone/translate.h"
#include "prophet/phrase_tables.h"
#include "voices/check/unit_reach.h"
#include "voices/check/voice_paths.h"

namespace zb::voices {
namespace {

class RulesCoverage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(translator_.LoadRules(VoiceSourceDir() / "diphone/regras.rgr"));
    ASSERT_TRUE(translator_.LoadExceptions(VoiceSourceDir() / "diphone/portug.exc"));
  }
  std::string Units(const char* utf8) const {
    return translator_.TranslateToUnits(Utf8ToCp1252(utf8));
  }
  diphone::RuleTranslator translator_;
};

TEST_F(RulesCoverage, WordsComeOutAsTheRulesIntend) {
  struct Case {
    const char* word;
    const char* units;
  };
  // Stress is marked by the translator's fixed scan, which leaves a vowel at
  // or right after the first letter unmarked (cinco, alto, dia).
  const Case cases[] = {
      {"casa", "[k/A/ /z/a^/ ]"},          // intervocalic s, final a
      {"cinco", "[s/i~/ /k/u/ ]"},         // soft c, nasal i, final o
      {"gente", "[j/E~/ /tch/i/ ]"},       // soft g, final te
      {"guerra", "[g/E^/ /rr/a^/ ]"},      // gu before e, rr
      {"quatro", "[kw/A/ /t/r/u/ ]"},      // qu before a
      {"queijo", "[k/E^/y/ /j/u/ ]"},      // qu before e, ei
      {"passo", "[p/A/ /s/u/ ]"},          // ss
      {"caçar", "[k/a/ /s/A/ /r]"},        // ç
      {"rato", "[rr/A/ /t/u/ ]"},          // initial r
      {"caro", "[k/A/ /r/u/ ]"},           // tap
      {"honra", "[/O~/ /rr/a^/ ]"},        // silent h, r after n
      {"chave", "[x/A/ /v/i/ ]"},          // ch
      {"xarope", "[x/a/ /r/O^/ /p/i/ ]"},  // x
      {"exame", "[e^/ /z/A^/ /m/i/ ]"},    // ex before a vowel
      {"texto", "[t/E^/ /s/t/u/ ]"},       // ex before a consonant
      {"filho", "[f/i/ /lh/u/ ]"},         // lh
      {"banho", "[b/A^/ /nh/u/ ]"},        // nh
      {"sol", "[s/O/w/ ]"},                // final l
      {"alto", "[a/w/ /t/u/ ]"},           // l before a consonant
      {"pão", "[p/A~/w/ ]"},               // ão
      {"mãe", "[m/A~/y/ ]"},               // ãe
      {"põe", "[p/O~/y/ ]"},               // õe
      {"bem", "[b/e~/y/ ]"},               // final em
      {"campo", "[k/A~/ /p/u/ ]"},         // am before a consonant
      {"café", "[k/a/ /f/E/ ]"},           // acute
      {"você", "[v/o^/ /s/E^/ ]"},         // circumflex
      {"água", "[A/ /gw/a^/ ]"},           // gu before a
      {"dia", "[dj/i/ /a^/ ]"},            // di
      {"mesmo", "[m/E^/ /z/m/u/ ]"},       // s before a voiced consonant
      {"homem", "[/O^/ /m/e~/y/ ]"},       // silent h, final em
      {"país", "[p/a/ /I/ /s]"},           // hiatus
      {"muitos", "[m/U~/y/ /t/u/ /s]"},    // from the exceptions
      {"táxi", "[t/A/ /k/ /s/i/ ]"},       // x as ks, from the exceptions
  };
  for (const Case& c : cases) EXPECT_EQ(Units(c.word), c.units) << c.word;
}

TEST_F(RulesCoverage, EveryUnitOfTheDictionaryIsReachable) {
  const std::filesystem::path dic = "/usr/share/hunspell/pt_BR.dic";
  std::ifstream in(dic);
  ASSERT_TRUE(in) << dic << " is missing: scripts/setup.sh installs hunspell-pt-br";
  // The translation does not depend on the voice: done once, walked per voice.
  struct Translated {
    std::string word;
    std::string units;
  };
  std::vector<Translated> translated;
  std::string line;
  std::getline(in, line);  // the word count
  while (std::getline(in, line)) {
    std::string word = Utf8ToCp1252(line.substr(0, line.find('/')));
    if (word.empty()) continue;
    std::string units = translator_.TranslateToUnits(word);
    translated.push_back({std::move(word), std::move(units)});
  }
  EXPECT_GT(translated.size(), 100000u);
  for (const char* voice : kInventories) {
    const UnitReachWalker walker(InventoryNames(voice), LetterStems());
    size_t failures = 0;
    for (const Translated& t : translated) {
      UnitReach reach = walker.Walk(t.units);
      // A character without a letter mapping (º, ²) is the code-1 element,
      // which the synthesizer answers with its burst of noise by design.
      std::erase(reach.lost, "_1");
      if (!reach.lost.empty() && ++failures <= 20) {
        ADD_FAILURE() << voice << ": " << Cp1252ToUtf8(t.word) << " " << t.units << " loses "
                      << reach.lost.front();
      }
    }
    EXPECT_EQ(failures, 0u) << voice;
  }
}

TEST_F(RulesCoverage, EverythingTheProphetSaysIsPlayable) {
  std::vector<std::string> texts = {"ASSIM FALOU O VOZAVIV"};
  for (const auto* table : {&PhraseTableE(), &PhraseTableQ(), &PhraseTableP()}) {
    texts.insert(texts.end(), table->begin(), table->end());
  }
  ASSERT_GT(texts.size(), 30u);
  for (const char* voice : kInventories) {
    const UnitReachWalker walker(InventoryNames(voice), LetterStems());
    for (const std::string& text : texts) {
      // The speech service hands over the runs of letters and blanks only.
      std::string run;
      for (char c : text + ".") {
        const auto b = static_cast<unsigned char>(c);
        if (c == ' ' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || b >= 128) {
          run += c;
          continue;
        }
        const std::string units = translator_.TranslateToUnits(run);
        const UnitReach reach = walker.Walk(units);
        EXPECT_TRUE(reach.lost.empty()) << voice << ": " << Cp1252ToUtf8(run) << " " << units;
        EXPECT_FALSE(run.find_first_not_of(' ') != std::string::npos && reach.played.empty())
            << Cp1252ToUtf8(run);
        run.clear();
      }
    }
  }
}

}  // namespace
}  // namespace zb::voices
