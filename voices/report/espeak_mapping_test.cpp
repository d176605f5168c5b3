#include "voices/report/espeak_mapping.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/text.h"

namespace zb::report {
namespace {

// "k|'a|z|&" -> the mapped phones, "'" before the stressed one.
std::string Map(const std::string& names, const std::string& spelling = "") {
  std::vector<std::string> list;
  std::stringstream in(names);
  for (std::string name; std::getline(in, name, '|');) list.push_back(name);
  const Reading r = MapEspeakReading(list, Utf8ToCp1252(spelling));
  std::string out;
  for (size_t i = 0; i < r.phones.size(); ++i) {
    if (i > 0) out += ' ';
    if (static_cast<int>(i) == r.stressed) out += '\'';
    out += r.phones[i];
  }
  return out;
}

TEST(EspeakMapping, FinalReducedAIsOursButAReducedAElsewhereIsPlainA) {
  EXPECT_EQ(Map("k|'a|z|&"), "k 'a z @");
  EXPECT_EQ(Map("k|'a|z|&|s"), "k 'a z @ s");
  EXPECT_EQ(Map("k|,&|m|'a|d|&"), "k a m 'a d @");
}

TEST(EspeakMapping, NasalCodasMakeNasalVowels) {
  EXPECT_EQ(Map("Z|'eI|N|tS|y"), "Z 'en tS I");
  EXPECT_EQ(Map("t|&~|m|b|'eI|N"), "t an b 'enj");
  EXPECT_EQ(Map("'o|m|eI|N|s#"), "'o m enj s");
  EXPECT_EQ(Map("t|'eI|m|p|U"), "t 'en p U");
  EXPECT_EQ(Map("m|'u~|N|d|U"), "m 'un d U");
  EXPECT_EQ(Map("s|'i|N"), "s 'in");
  EXPECT_EQ(Map("m|'&~|y"), "m 'anj");
  EXPECT_EQ(Map("l|i|m|'o~|j|s"), "l i m 'onj s");
  // A nasal before a vowel stays a consonant.
  EXPECT_EQ(Map("k|'&~|m|&"), "k 'an m @");
}

TEST(EspeakMapping, TapsAndLateralsEndingASyllable) {
  EXPECT_EQ(Map("p|'O|*|@-|t|&"), "p 'O r2 t @");
  EXPECT_EQ(Map("m|'a|r"), "m 'a r2");
  EXPECT_EQ(Map("k|'a|*|U"), "k 'a r U");
  EXPECT_EQ(Map("k|w|'a|t|R|U"), "k w 'a t r U");
  EXPECT_EQ(Map("x|'a|t|U"), "R 'a t U");
  EXPECT_EQ(Map("s|'O|l"), "s 'O w");
  EXPECT_EQ(Map("m|'aU"), "m 'a w");
}

TEST(EspeakMapping, SpellingTellsLhFromLAndGlide) {
  EXPECT_EQ(Map("f|'i|l|j|U", "filho"), "f 'i L U");
  EXPECT_EQ(Map(",aU|s|'i|l|j|U", "auxílio"), "a w s 'i l y U");
}

TEST(EspeakMapping, SecondaryStressServesWhenThereIsNoPrimary) {
  EXPECT_EQ(Map("t|,e|n^|U"), "t 'e J U");
  EXPECT_EQ(Map(",a|k|'i|l|U"), "a k 'i l U");
  EXPECT_EQ(Map("m|a|s"), "m a s");
}

TEST(EspeakMapping, MarksWithoutSoundAreDroppedAndUnknownNamesKept) {
  EXPECT_EQ(Map("tS|'i|;|&"), "tS 'i @");
  EXPECT_EQ(Map("k|Q|a"), "k ?Q a");
}

}  // namespace
}  // namespace zb::report
