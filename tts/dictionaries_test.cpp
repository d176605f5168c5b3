/*
 * Checks the exception and abbreviation dictionaries against small data files that each test
 * writes through the fixture and then loads. Words and expected results are spelt in UTF-8 here
 * while the dictionaries are queried in CP1252, so text is converted on the way in and back on the
 * way out. Several tests load one dictionary object repeatedly, relying on each load to replace
 * the earlier entries.
 */
#include "tts/dictionaries.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "tests/odd_files.h"
#include "tts/voice_fixture.h"

namespace zb::tts {
namespace {

class DictionariesTest : public VoiceFixture {
 protected:
  // LookupException edits its argument in place, so the converted copy is both input and result. A
  // miss returns the word unchanged, which is why unknown words are expected to equal themselves.
  std::string Lookup(const ExceptionDictionary& dictionary, const std::string& utf8_word) {
    std::string word = Utf8ToCp1252(utf8_word);
    dictionary.LookupException(word);
    return Cp1252ToUtf8(word);
  }
};

TEST_F(DictionariesTest, ExceptionsFindWordsAfterPeelingSAndM) {
  ExceptionDictionary d;
  ASSERT_TRUE(d.LoadExceptions(Write("v.exc", "TAXI=TÁKSI\nCASA=KAZA\nBO=BÓ\nÔNIBUS=ÔNIBUS\n")));
  // CASASM loses M, then S, before CASA matches; the letters return in their old order, giving
  // KAZA + SM. SSM and MS peel down without meeting a head and must come back whole. CASACO ends
  // in neither letter, and lower-case casa fails because only the file's lines are upper-cased,
  // not the word looked up.
  const std::pair<const char*, const char*> cases[] = {
      {"TAXIS", "TÁKSIS"},  {"CASA", "KAZA"},     {"CASAS", "KAZAS"}, {"CASAM", "KAZAM"},
      {"CASASM", "KAZASM"}, {"ÔNIBUS", "ÔNIBUS"}, {"BOMS", "BÓMS"},   {"SSM", "SSM"},
      {"MS", "MS"},         {"CASACO", "CASACO"}, {"casa", "casa"},   {"", ""},
  };
  for (const auto& [word, expected] : cases) EXPECT_EQ(Lookup(d, word), expected) << word;
}

TEST_F(DictionariesTest, ExceptionLinesAreUpperCasedAndNotTrimmed) {
  ExceptionDictionary d;
  ASSERT_TRUE(d.LoadExceptions(Write("v.exc",
                                     "casa=kaza\r\n"
                                     "\n"
                                     "LUA = LÚA\n"
                                     "ônibus=ônibus|rest is ignored\n"
                                     "MESA\n")));
  // Five lines give four entries: the empty line is dropped, but MESA without "=" still takes a
  // place.
  EXPECT_EQ(d.size(), 4u);
  EXPECT_EQ(Lookup(d, "CASA"), "KAZA");
  EXPECT_EQ(Lookup(d, "ÔNIBUS"), "ÔNIBUS");
  // The blanks belong to the head word and the replacement.
  EXPECT_EQ(Lookup(d, "LUA"), "LUA");
  EXPECT_EQ(Lookup(d, "LUA "), " LÚA");
  // A line without "=" never matches a word.
  EXPECT_EQ(Lookup(d, "MESA"), "MESA");
  // Peeling the S reaches MESA, and even then the entry without "=" must not count as a match.
  EXPECT_EQ(Lookup(d, "MESAS"), "MESAS");
}

TEST_F(DictionariesTest, ExceptionsAreSortedByUnsignedBytes) {
  // Written out of order, with heads above 127 and heads that are prefixes of
  // others: every one must be found by the halving search.
  ExceptionDictionary d;
  // In CP1252 the accented capitals lie above Z, so the unsigned order ends ZEBRA, ÁGUA, ÇA, ÚTIL.
  // A signed comparison would put those three first, and sort and search must agree on the order.
  ASSERT_TRUE(d.LoadExceptions(
      Write("v.exc", "ÚTIL=1\nZEBRA=2\nA=3\nÁGUA=4\nAB=5\nABC=6\nÇA=7\nCA=8\nB=9\n")));
  const std::pair<const char*, const char*> cases[] = {
      {"ÚTIL", "1"}, {"ZEBRA", "2"}, {"A", "3"},  {"ÁGUA", "4"}, {"AB", "5"},
      {"ABC", "6"},  {"ÇA", "7"},    {"CA", "8"}, {"B", "9"},
  };
  for (const auto& [word, expected] : cases) EXPECT_EQ(Lookup(d, word), expected) << word;
}

TEST_F(DictionariesTest, ExceptionLimits) {
  // 15000 entries are read, lines without "=" among them; the rest is ignored.
  std::string lines;
  for (int i = 0; i < 14999; ++i) lines += 'X' + std::to_string(i) + '\n';
  // CASA becomes entry 15000, the last one kept; MESA would be number 15001.
  lines += "CASA=KAZA\nMESA=MEZA\n";
  ExceptionDictionary d;
  ASSERT_TRUE(d.LoadExceptions(Write("many.exc", lines)));
  EXPECT_EQ(d.size(), 15000u);
  EXPECT_EQ(Lookup(d, "CASA"), "KAZA");
  EXPECT_EQ(Lookup(d, "MESA"), "MESA");

  // Only the first 255 characters of a line are read.
  ASSERT_TRUE(d.LoadExceptions(Write("long.exc", "CASA=" + std::string(300, 'K') + "\n")));
  // "CASA=" uses 5 of the 255 characters, leaving 250 for the replacement.
  EXPECT_EQ(Lookup(d, "CASA"), std::string(250, 'K'));
}

TEST_F(DictionariesTest, ExceptionFilesThatAreEmptyOrMissing) {
  ExceptionDictionary d;
  ASSERT_TRUE(d.LoadExceptions(Write("v.exc", "CASA=KAZA\n")));
  // An empty file is a successful load, unlike a missing one, and still removes the CASA entry
  // loaded before it.
  ASSERT_TRUE(d.LoadExceptions(Write("empty.exc", "")));
  EXPECT_EQ(d.size(), 0u);
  EXPECT_EQ(Lookup(d, "CASA"), "CASA");
  EXPECT_FALSE(d.LoadExceptions(folder_ / "missing.exc"));
  EXPECT_FALSE(d.LoadExceptions(folder_.path()));
}

TEST_F(DictionariesTest, ExceptionHeldTwiceFindsTheFirst) {
  ExceptionDictionary d;
  // With equal heads the earlier line wins, so neither the sort nor the search may favour the
  // later one.
  ASSERT_TRUE(d.LoadExceptions(Write("v.exc", "CASA=KAZA\nCASA=OUTRA\n")));
  EXPECT_EQ(Lookup(d, "CASA"), "KAZA");
}

TEST_F(DictionariesTest, AbbreviationsInFileOrder) {
  AbbreviationDictionary d;
  ASSERT_TRUE(d.LoadAbbreviations(Write("v.abr",
                                        "; comment\n"
                                        "  DR = doutor  \r\n"
                                        "dr=outro\n"
                                        "\n"
                                        "Sr. = senhor\n"
                                        "sem igual\n"
                                        "av=avenida ;  não é comentário\n"
                                        "ÓRG = órgão\n")));
  // Eight lines less the comment and the empty one; "sem igual" is counted although its lookup
  // yields the empty text.
  EXPECT_EQ(d.size(), 6u);
  // The point in "Sr." is part of the stored abbreviation, so "Sr" alone finds nothing. A ";"
  // starts a comment only at the head of a line; within an expansion it is kept, inner blanks
  // included.
  const std::pair<const char*, const char*> cases[] = {
      {"Dr", "doutor"},  {"DR", "doutor"}, {"dR", "doutor"},  {"Sr", ""},
      {"SR.", "senhor"}, {"", ""},         {"sem igual", ""}, {"Av", "avenida ;  não é comentário"},
      {"órg", "órgão"},
  };
  for (const auto& [word, expected] : cases) {
    EXPECT_EQ(Cp1252ToUtf8(d.LookupAbbreviation(Utf8ToCp1252(word))), expected) << word;
  }
}

TEST_F(DictionariesTest, AbbreviationLimitsAndFailures) {
  std::string lines;
  for (int i = 0; i < 2000; ++i) lines += 'A' + std::to_string(i) + "=x\n";
  // A0 to A1999 fill all 2000 places, so SR is dropped.
  lines += "SR=senhor\n";
  AbbreviationDictionary d;
  ASSERT_TRUE(d.LoadAbbreviations(Write("many.abr", lines)));
  EXPECT_EQ(d.size(), 2000u);
  EXPECT_EQ(d.LookupAbbreviation("A1999"), "x");
  EXPECT_EQ(d.LookupAbbreviation("SR"), "");

  ASSERT_TRUE(d.LoadAbbreviations(Write("long.abr", "L=" + std::string(1200, 'y') + "\n")));
  // The limit of 999 applies to the expansion alone, not to the line with its "L=".
  EXPECT_EQ(d.LookupAbbreviation("L"), std::string(999, 'y'));

  EXPECT_FALSE(d.LoadAbbreviations(folder_ / "missing.abr"));
  EXPECT_EQ(d.size(), 0u);
  EXPECT_FALSE(d.LoadAbbreviations(folder_.path()));
}

TEST_F(DictionariesTest, FilesThatAreNotRegularOrCannotBeReadLoadNothing) {
  zb::testing::HangGuard guard;
  for (const auto& odd : zb::testing::MakeOddFiles(folder_, "portug")) {
    ExceptionDictionary exceptions;
    // A good file is loaded first so that a size of 0 afterwards proves the failed load emptied
    // the dictionary.
    ASSERT_TRUE(exceptions.LoadExceptions(Write("good.exc", "CASA=KAZA\n")));
    EXPECT_FALSE(exceptions.LoadExceptions(odd.path)) << odd.what;
    EXPECT_EQ(exceptions.size(), 0u) << odd.what;
    AbbreviationDictionary abbreviations;
    ASSERT_TRUE(abbreviations.LoadAbbreviations(Write("good.abr", "SR=senhor\n")));
    EXPECT_FALSE(abbreviations.LoadAbbreviations(odd.path)) << odd.what;
    EXPECT_EQ(abbreviations.size(), 0u) << odd.what;
  }
}

}  // namespace
}  // namespace zb::tts
