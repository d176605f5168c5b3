/*
 * Covers trimming, both directions of the code page conversion and ASCII case handling. Bytes
 * above 0x7F are written as escapes, so the expected values do not depend on the encoding of the
 * source.
 */
#include "base/text.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

TEST(Text, TrimRemovesCodesUpTo32AtBothEnds) {
  EXPECT_EQ(Trim(std::string("\t \x01 ab c\r\n ")), "ab c");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(TrimRight("  x  "), "  x");
  EXPECT_EQ(TrimLeft("  x  "), "x  ");
  // 0xA0 (no-break space) is above 32 and stays.
  EXPECT_EQ(Trim("\xA0x"), "\xA0x");
}

TEST(Text, AccentedLettersRoundTripThroughUtf8) {
  struct Case {
    const char* cp1252;
    const char* utf8;
  };
  const Case cases[] = {
      {"\xE7", "\xC3\xA7"},                        // ç
      {"\xE3", "\xC3\xA3"},                        // ã
      {"\xE9", "\xC3\xA9"},                        // é
      {"\xC9", "\xC3\x89"},                        // É
      {"\xE0", "\xC3\xA0"},                        // à
      {"\x80", "\xE2\x82\xAC"},                    // €
      {"\x93x\x94", "\xE2\x80\x9Cx\xE2\x80\x9D"},  // curly quotes
      {"\xBA\xAA", "\xC2\xBA\xC2\xAA"},            // º ª
  };
  for (const Case& c : cases) {
    // Each row is checked both ways, so a table error that shows in one direction only is still
    // caught.
    EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
  }
}

TEST(Text, EveryByteRoundTrips) {
  std::string all;
  // The string is built byte by byte because it contains a zero, where a plain literal converted
  // to a string would end.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Text, Utf8OutsideTheCodePageBecomesQuestionMark) {
  // The literal is split because a "b" straight after \x92 would be read as one more hexadecimal
  // digit.
  EXPECT_EQ(Utf8ToCp1252("a\xE2\x86\x92"
                         "b"),
            "a?b");                                  // →
  EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80"), "?");  // emoji
  // A stray byte that is not UTF-8 is kept as the byte itself.
  EXPECT_EQ(Utf8ToCp1252("\xE7"
                         "a"),
            "\xE7"
            "a");
}

TEST(Text, AsciiCaseLeavesAccentsAlone) {
  EXPECT_EQ(AsciiUpper("a\xE9z"), "A\xE9Z");
  EXPECT_TRUE(EqualsIgnoreAsciiCase("Video", "VIDEO"));
  // These are é and É, which Cp1252Upper would match but the ASCII comparison must not.
  EXPECT_FALSE(EqualsIgnoreAsciiCase("\xE9", "\xC9"));
  EXPECT_FALSE(EqualsIgnoreAsciiCase("ab", "abc"));
}

}  // namespace
}  // namespace zb
