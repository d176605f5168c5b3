#include "diphone/stress.h"

#include <gtest/gtest.h>

#include "diphone/words.h"

namespace zb::diphone {
namespace {

std::string Marked(std::string_view mapped) {
  size_t position = 0;
  auto word = NextWord(mapped, position);
  if (!word) return "";
  MarkStress(*word);
  return word->text;
}

TEST(MarkStress, Words) {
  struct Case {
    const char* word;
    const char* marked;
  };
  const Case cases[] = {
      {"casa", "cAsa"},      // the example: a (5), s (5), a (6), marked at c
      {"casas", "cAsas"},    // final s (4)
      {"falam", "fAlam"},    // final m (2)
      {"falou", "falOu"},    // final u (3), vowel before it
      {"cantar", "cantAr"},  // final r (1)
      {"jardim", "jardIm"},  // m, then i (3), then a consonant (7)
      {"papel", "papEl"},
      {"sol", "sOl"},                    // one vowel and a final l
      {"al", "al"},                      // its vowel is at the first position
      {"mar", "mar"},                    // one vowel, no final l
      {"bcd", "bcd"},                    // no vowel
      {"saia", "sAia"},                  // a, i (8), a: 6 at the a before
      {"rainha", "raInha"},              // i (8) before n h: 7
      {"contribuinte", "contribuInte"},  // i (8) before n t: 7
      {"queijo", "quEijo"},
      {"aquilo", "aquIlo"},  // the u after q
      {"tempo", "tEmpo"},
      {"ambos", "ambos"},  // state 6 entered at the first position: no mark
      {"eu", "eu"},        // state 6 entered at the first position
  };
  for (const Case& c : cases) EXPECT_EQ(Marked(c.word), c.marked) << c.word;
}

TEST(MarkStress, AccentFlagKeepsTheWordUnmarked) {
  EXPECT_EQ(Marked("a'gua"), "a'gua");
  EXPECT_EQ(Marked("rock'n'roll"), "rock'n'roll");
}

TEST(MarkStress, CountsComeFromTheWordAsRead) {
  // An exception may replace the text; the counts of the word as read stay.
  struct Case {
    DiphoneWord word;
    const char* marked;
  };
  const Case cases[] = {
      {{"cafe", 1, false}, "cafe"},
      {{"cafe", 2, false}, "cAfe"},
      {{"mel", 0, false}, "mel"},
      {{"mel", 2, true}, "mel"},
  };
  for (const Case& c : cases) {
    DiphoneWord word = c.word;
    MarkStress(word);
    EXPECT_EQ(word.text, c.marked) << c.word.text << " " << c.word.vowel_count;
  }
}

}  // namespace
}  // namespace zb::diphone
