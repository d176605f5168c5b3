#include "tts/letters.h"

#include <gtest/gtest.h>

namespace zb::tts {
namespace {

int CountMembers(bool (*member)(char)) {
  int count = 0;
  for (int code = 0; code < 256; ++code) count += member(static_cast<char>(code)) ? 1 : 0;
  return count;
}

TEST(Letters, SetsHaveTheirMembers) {
  EXPECT_EQ(CountMembers(IsWordLetter), 84);
  EXPECT_EQ(CountMembers(IsConsonant), 46);
  EXPECT_EQ(CountMembers(IsKeptPunctuation), 9);
  // ç (231) and Ñ (209) are consonants; á (225) and Ü (220) are letters only.
  EXPECT_TRUE(IsConsonant('\xE7'));
  EXPECT_TRUE(IsConsonant('\xD1'));
  EXPECT_TRUE(IsWordLetter('\xE1'));
  EXPECT_FALSE(IsConsonant('\xE1'));
  EXPECT_TRUE(IsWordLetter('\xDC'));
  // È (200) and ß (223) are not letters of the set.
  EXPECT_FALSE(IsWordLetter('\xC8'));
  EXPECT_FALSE(IsWordLetter('\xDF'));
  EXPECT_FALSE(IsConsonant('['));
}

TEST(Letters, UpperCaseFollowsTheCodePage) {
  // é (233) to É (201), ç (231) to Ç (199), ÿ to Ÿ (159), š to Š (138).
  EXPECT_EQ(Cp1252Upper("caf\xE9 a\xE7o \xFF\x9A"), "CAF\xC9 A\xC7O \x9F\x8A");
  // ÷ (247), ß (223), µ (181) and digits stay.
  EXPECT_EQ(Cp1252Upper("\xF7\xDF\xB5"
                        "19"),
            "\xF7\xDF\xB5"
            "19");
}

}  // namespace
}  // namespace zb::tts
