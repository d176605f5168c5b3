#include "diphone/letter_map.h"

#include <gtest/gtest.h>

#include <string>

namespace zb::diphone {
namespace {

TEST(LetterMap, ReplacementBytesArePinned) {
  struct Case {
    int code;
    const char* replacement;
  };
  const Case cases[] = {
      {128, "ss"},
      {129, "u\""},
      {130, "e'"},
      {131, "a^"},
      {132, "a~"},
      {133, "a`"},
      {134, "a'"},
      {135, "ss"},
      {136, "e^"},
      {137, "e\""},
      {138, "e`"},
      {139, "i\""},
      {140, "i^"},
      {141, "i`"},
      {142, "a~"},
      {143, "a'"},
      {144, "e'"},
      {145, "ae"},
      {146, "-"},
      {147, "o^"},
      {148, "o~"},
      {149, "o`"},
      {150, "u^"},
      {151, "u`"},
      {152, "y-"},
      {153, "o~"},
      {154, "u\""},
      {160, "a'"},
      {161, "i'"},
      {162, "o'"},
      {163, "u'"},
      {164, "nh"},
      {165, "nh"},
      {167, "\xA7"},
      {168, "?"},
      {171, "\xAA"},
      {173, "!"},
      {174, "\""},
      {175, "\""},
      {187, "\xBA"},
      {191, "?"},
      // Code page 1252: À Á Â Ã Ä Å Æ Ç
      {0xC0, "a`"},
      {0xC1, "a'"},
      {0xC2, "a^"},
      {0xC3, "a~"},
      {0xC4, "a~"},
      {0xC5, "a"},
      {0xC6, "ae"},
      {0xC7, "ss"},
      // È É Ê Ë Ì Í Î Ï
      {0xC8, "e`"},
      {0xC9, "e'"},
      {0xCA, "e^"},
      {0xCB, "e\""},
      {0xCC, "i`"},
      {0xCD, "i'"},
      {0xCE, "i^"},
      {0xCF, "i\""},
      // Ñ Ò Ó Ô Õ Ö × Ø Ù Ú Û Ü
      {0xD1, "nh"},
      {0xD2, "o`"},
      {0xD3, "o'"},
      {0xD4, "o^"},
      {0xD5, "o~"},
      {0xD6, "o`"},
      {0xD7, "x"},
      {0xD8, "0"},
      {0xD9, "u`"},
      {0xDA, "u'"},
      {0xDB, "u^"},
      {0xDC, "u"},
      // à á â ã ä å æ ç
      {0xE0, "a`"},
      {0xE1, "a'"},
      {0xE2, "a^"},
      {0xE3, "a~"},
      {0xE4, "a~"},
      {0xE5, "a"},
      {0xE6, "ae"},
      {0xE7, "ss"},
      // è é ê ë ì í î ï
      {0xE8, "e`"},
      {0xE9, "e'"},
      {0xEA, "e^"},
      {0xEB, "e\""},
      {0xEC, "i`"},
      {0xED, "i'"},
      {0xEE, "i^"},
      {0xEF, "i\""},
      // ñ ò ó ô õ ö ÷ ø ù ú û ü
      {0xF1, "nh"},
      {0xF2, "o`"},
      {0xF3, "o'"},
      {0xF4, "o^"},
      {0xF5, "o~"},
      {0xF6, "o`"},
      {0xF7, "x"},
      {0xF8, "0"},
      {0xF9, "u`"},
      {0xFA, "u'"},
      {0xFB, "u^"},
      {0xFC, "u"},
  };
  for (const Case& c : cases) {
    const char* got = LetterMapReplacement(static_cast<unsigned char>(c.code));
    ASSERT_NE(got, nullptr) << c.code;
    EXPECT_EQ(std::string(got), c.replacement) << c.code;
  }
}

TEST(LetterMap, CodesWithoutReplacement) {
  std::string none;
  for (int code = 0; code < 256; ++code) {
    if (!LetterMapReplacement(static_cast<unsigned char>(code)) && code >= 128) {
      none += std::to_string(code) + " ";
    }
  }
  EXPECT_EQ(none,
            "155 156 157 158 159 166 169 170 172 176 177 178 179 180 181 182 183 184 185 186 "
            "188 189 190 208 221 222 223 240 253 254 255 ");
}

TEST(MapLetters, Cases) {
  struct Case {
    const char* text;
    const char* mapped;
  };
  const Case cases[] = {
      {"", ""},
      {"casa", "casa"},
      {"\xE1gua", "a'gua"},            // água
      {"d'\xE1gua", "da'gua"},         // the apostrophe after d goes
      {"D'\xC1GUA", "Da'GUA"},         // replacements are lower case
      {"rock'n'roll", "rock'n'roll"},  // elsewhere it stays
      {"'a", "'a"},
      {"why", "uhi"},  // w and y next to letters
      {"WHY", "uHi"},
      {"y", "i"},  // y alone
      {"a y b", "a i b"},
      {"y,", "y,"},  // not alone: a comma follows
      {",y", ",y"},
      {"w", "w"},  // w alone stays
      {"w,", "w,"},
      {"ww", "uu"},
      {"\xE7\xE3o", "ssa~o"},  // ção
      {"a\tb", "a \x01 b"},    // control codes
      {"\x1F", " \x01 "},
      {"\xB0", " \x01 "},  // a code with no replacement
      {"\x7F", "\x7F"},
      {"\x98", "y-"},
  };
  for (const Case& c : cases) EXPECT_EQ(MapLetters(c.text), c.mapped) << c.text;
}

}  // namespace
}  // namespace zb::diphone
