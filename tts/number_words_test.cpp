/*
 * Pins the exact words and the stopping position of the number spellers and of the reader built on
 * them. GroupWords spells three digits, CardinalWords joins five such groups, and ReadNumberToken
 * chooses between cardinals, ordinals and digit-by-digit reading while it moves pos. Expected
 * strings keep the space after a scale word, as in "mil ", because a number that ends there is
 * returned with it. They are written either in UTF-8, with the result converted first, or as
 * Windows-1252 bytes in hex escapes.
 */
#include <gtest/gtest.h>

#include "base/text.h"
#include "tts/normalise.h"

namespace zb::tts {
namespace {

std::string Utf8(const std::string& cp1252) {
  return Cp1252ToUtf8(cp1252);
}

TEST(CardinalWords, Values) {
  // The last non-zero group gets an "e " before it only when it holds no "e" of its own: 1100 ends
  // in "cem" and gives "mil e cem", while 1250 ends in "duzentos e cinqüenta" and gets none. A
  // leading "um" is dropped before "mil", but the one inside 1001001 stays.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "zero"},
      {7, "sete"},
      {15, "quinze"},
      {20, "vinte"},
      {21, "vinte e um"},
      {100, "cem"},
      {101, "cento e um"},
      {110, "cento e dez"},
      {999, "novecentos e noventa e nove"},
      {1000, "mil "},
      {1001, "mil e um"},
      {1100, "mil e cem"},
      {1250, "mil duzentos e cinqüenta"},
      {2000, "dois mil "},
      {2100, "dois mil e cem"},
      {21000, "vinte e um mil "},
      {1000000, "um milhão "},
      {1500000, "um milhão e quinhentos mil "},
      {2000001, "dois milhões e um"},
      {1001001, "um milhão um mil e um"},
      {1000000000, "um bilhão "},
      {2000000000000, "dois trilhões "},
      {999999999999999,
       "novecentos e noventa e nove trilhões novecentos e noventa e nove bilhões novecentos e "
       "noventa e nove milhões novecentos e noventa e nove mil novecentos e noventa e nove"},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(Utf8(CardinalWords(value)), expected) << value;
  }
}

TEST(CardinalWords, OutsideTheSpelledRange) {
  EXPECT_EQ(CardinalWords(-5), "menos cinco");
  // One above the largest fifteen-digit value, so the digits are read singly and no space is left
  // at the end.
  EXPECT_EQ(CardinalWords(1000000000000000),
            "um zero zero zero zero zero zero zero zero zero zero "
            "zero zero zero zero zero");
}

TEST(GroupWords, WordsAndInnerE) {
  // The literal for 150 is split because a hex escape takes in every hex digit after it, and the
  // "e" of "enta" is one.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"000", "", false},
      {"100", "cem", false},
      {"001", "um", false},
      {"010", "dez", false},
      {"019", "dezenove", false},
      {"020", "vinte", false},
      {"023", "vinte e tr\xEAs", true},
      {"200", "duzentos", false},
      {"105", "cento e cinco", true},
      {"115", "cento e quinze", true},
      {"150",
       "cento e cinq\xFC"
       "enta",
       true},
  };
  for (const auto& [digits, words, inner_e] : cases) {
    const GroupWordsResult r = GroupWords(digits);
    EXPECT_EQ(r.words, words) << digits;
    EXPECT_EQ(r.innerE, inner_e) << digits;
  }
}

TEST(OrdinalWords, MasculineAndFeminine) {
  // 1999 passes through all four decimal places, and the feminine changes the last letter of each
  // word. 2000 is the first value handed to CardinalWords, so both genders give the same text.
  const std::tuple<int64_t, const char*, const char*> cases[] = {
      {0, "zero", "zero"},
      {1, "primeiro", "primeira"},
      {2, "segundo", "segunda"},
      {10, "décimo", "décima"},
      {21, "vigésimo primeiro", "vigésima primeira"},
      {70, "septuagésimo", "septuagésima"},
      {100, "centésimo", "centésima"},
      {305, "tricentésimo quinto", "tricentésima quinta"},
      {1000, "milésimo", "milésima"},
      {1999, "milésimo nongentésimo nonagésimo nono", "milésima nongentésima nonagésima nona"},
      {2000, "dois mil ", "dois mil "},
  };
  for (const auto& [value, masculine, feminine] : cases) {
    EXPECT_EQ(Utf8(OrdinalWords(value, Gender::kMasculine)), masculine) << value;
    EXPECT_EQ(Utf8(OrdinalWords(value, Gender::kFeminine)), feminine) << value;
  }
}

TEST(ReadNumberToken, WordsAndWhereReadingStops) {
  // The last column is pos after the call. "1.000." consumes five characters, since no three
  // digits follow its second point. In "01º" the zero is consumed but not spoken, because an
  // ordinal is returned without the zero prefix.
  const std::tuple<const char*, const char*, size_t> cases[] = {
      {"1000", "mil ", 4},
      {"1.500.000", "um milh\xE3o e quinhentos mil ", 9},
      {"2.000.001",
       "dois milh\xF5"
       "es e um",
       9},
      // Not exactly three digits after the point: the number ends there.
      {"1.5", "um", 1},
      {"1.2345", "um", 1},
      {"1.000x", "mil ", 5},
      {"1.000.", "mil ", 5},
      {"007", "zero zero sete", 3},
      {"0", "zero", 1},
      {"00", "zero zero", 2},
      {"12-34", " um dois tra\xE7o tr\xEAs quatro", 5},
      {"5-", " cinco tra\xE7o", 2},
      {"1\xBA", "primeiro", 2},
      {"01\xBA", "primeiro", 3},
      {"2\xAA", "segunda", 2},
      {"3o.", "terceiro", 3},
      {"3a.", "terceira", 3},
      {"4as.", "quartas", 4},
      {"5os. x", "quintos", 4},
      {"70\xAA", "septuag\xE9sima", 3},
      {"2000\xBA", "dois mil ", 5},
      // "o" without its point is no suffix.
      {"3o", "tr\xEAs", 1},
      {"3 o.", "tr\xEAs", 1},
      {"42abc", "quarenta e dois", 2},
  };
  for (const auto& [text, words, end] : cases) {
    size_t pos = 0;
    EXPECT_EQ(ReadNumberToken(text, pos), words) << text;
    EXPECT_EQ(pos, end) << text;
  }
}

TEST(ReadNumberToken, FifteenDigitsAtMost) {
  // Sixteen digits: the sixteenth begins the next number.
  const std::string text = "1234567890123456";
  // pos carries over between the two calls: after fifteen digits the value is above 10^14, so the
  // loop stops before the "6".
  size_t pos = 0;
  EXPECT_EQ(ReadNumberToken(text, pos), CardinalWords(123456789012345));
  EXPECT_EQ(pos, 15u);
  EXPECT_EQ(ReadNumberToken(text, pos), "seis");
  EXPECT_EQ(pos, 16u);
  // Leading zeros do not count toward the fifteen.
  pos = 0;
  EXPECT_EQ(ReadNumberToken("00" + text.substr(0, 15), pos),
            "zero zero " + CardinalWords(123456789012345));
  EXPECT_EQ(pos, 17u);
  // At the limit a thousands point is left in the text rather than lost.
  pos = 0;
  // Fifteen digits and four points make 19. The value is then exactly 10^14, which already bars
  // the fifth point.
  EXPECT_EQ(ReadNumberToken("100.000.000.000.000.123", pos), CardinalWords(100000000000000));
  EXPECT_EQ(pos, 19u);
}

TEST(ReadNumberToken, StartsInsideAText) {
  const std::string text = "n\xBA 12, ok";
  // Index 3 is the "1", as the ordinal sign takes a single byte in Windows-1252.
  size_t pos = 3;
  EXPECT_EQ(ReadNumberToken(text, pos), "doze");
  EXPECT_EQ(pos, 5u);
}

}  // namespace
}  // namespace zb::tts
