/*
 * Compares the number words with full phrases, in both genders, and checks the helpers for digits
 * and decimals. The values sit on the edges of the rules, where a small change in joining, gender
 * or limits shows first. Results pass through Utf8 before they are compared, since the functions
 * return Windows-1252.
 */
#include "reading/number_words.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace zb::reading {
namespace {

std::string Utf8(const std::string& cp1252) {
  return Cp1252ToUtf8(cp1252);
}

TEST(NumberWords, Cardinals) {
  // Neighbours show where a rule switches: 100 "cem" against 101 "cento e um", 1100 with "e"
  // against 1234 without. 2'000'001 has an empty thousands group, which must leave no stray "mil".
  const std::pair<uint64_t, const char*> cases[] = {
      {0, "zero"},
      {1, "um"},
      {16, "dezesseis"},
      {21, "vinte e um"},
      {100, "cem"},
      {101, "cento e um"},
      {110, "cento e dez"},
      {1000, "mil"},
      {1001, "mil e um"},
      {1100, "mil e cem"},
      {1234, "mil duzentos e trinta e quatro"},
      {1500, "mil e quinhentos"},
      {2024, "dois mil e vinte e quatro"},
      {1'000'000, "um milhão"},
      {1'500'000, "um milhão e quinhentos mil"},
      {2'000'001, "dois milhões e um"},
      {1'230'500, "um milhão duzentos e trinta mil e quinhentos"},
      {999'999'999'999'999,
       "novecentos e noventa e nove trilhões novecentos e noventa e nove bilhões novecentos e "
       "noventa e nove milhões novecentos e noventa e nove mil novecentos e noventa e nove"},
  };
  for (const auto& [value, words] : cases) EXPECT_EQ(Utf8(CardinalWords(value)), words) << value;
}

TEST(NumberWords, FeminineCardinalsAgreeBelowTheMillions) {
  // In 2'200'000 the two genders meet: "dois" belongs to "milhões", "duzentas" to the noun
  // counted. "cem" is the same in both.
  const std::pair<uint64_t, const char*> cases[] = {
      {1, "uma"},
      {2, "duas"},
      {22, "vinte e duas"},
      {200, "duzentas"},
      {100, "cem"},
      {101, "cento e uma"},
      {2000, "duas mil"},
      {2'200'000, "dois milhões e duzentas mil"},
      {1'000'001, "um milhão e uma"},
  };
  for (const auto& [value, words] : cases) {
    EXPECT_EQ(Utf8(CardinalWords(value, Gender::kFeminine)), words) << value;
  }
}

TEST(NumberWords, Ordinals) {
  EXPECT_EQ(Utf8(OrdinalWords(1)), "primeiro");
  EXPECT_EQ(Utf8(OrdinalWords(21, Gender::kFeminine)), "vigésima primeira");
  EXPECT_EQ(Utf8(OrdinalWords(80)), "octogésimo");
  // 1999 and 2000 stand on either side of the limit where ordinals give way to cardinals.
  EXPECT_EQ(Utf8(OrdinalWords(1999)), "milésimo noningentésimo nonagésimo nono");
  EXPECT_EQ(Utf8(OrdinalWords(2000)), "dois mil");
  EXPECT_EQ(Utf8(OrdinalWords(0)), "zero");
}

TEST(NumberWords, DigitsAndDecimals) {
  EXPECT_EQ(Utf8(DigitWords("007")), "zero zero sete");
  EXPECT_EQ(Utf8(DecimalDigitWords("05")), "zero cinco");
  EXPECT_EQ(Utf8(DecimalDigitWords("14")), "quatorze");
  // Four digits are one too many for reading as a number, so each is said alone.
  EXPECT_EQ(Utf8(DecimalDigitWords("1415")), "um quatro um cinco");
  EXPECT_TRUE(TakesDeBeforeNoun(3'000'000));
  EXPECT_FALSE(TakesDeBeforeNoun(3'000'001));
  EXPECT_FALSE(TakesDeBeforeNoun(1000));
  uint64_t value = 0;
  // Sixteen digits, one more than is accepted.
  EXPECT_FALSE(DigitsValue("1234567890123456", value));
  EXPECT_FALSE(DigitsValue("", value));
}

}  // namespace
}  // namespace zb::reading
