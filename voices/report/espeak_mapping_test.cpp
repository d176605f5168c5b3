#include "voices/report/espeak_mapping.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/text.h"

namespace zb::report {
namespace {

// "k|'a|z|&" -> the mapped phones, "'" before the stressed one.
std::string Map(const std::string& names, const std::string& spelling) {
  std::vector<std::string> list;
  std::stringstream in(names);
  for (std::string name; std::getline(in, name, '|');) list.push_back(name);
  return Written(MapEspeakReading(list, Utf8ToCp1252(spelling)));
}

TEST(EspeakMapping, NamesMapToOurPhones) {
  struct Case {
    const char* names;
    const char* spelling;  // UTF-8
    const char* expected;
  };
  const Case cases[] = {
      // A final reduced a is ours, but a reduced a elsewhere is plain a.
      {"k|'a|z|&", "", "k 'a z @"},
      {"k|'a|z|&|s", "", "k 'a z @ s"},
      {"k|,&|m|'a|d|&", "", "k a m 'a d @"},
      // Nasal codas make nasal vowels.
      {"Z|'eI|N|tS|y", "", "Z 'en tS I"},
      {"t|&~|m|b|'eI|N", "", "t an b 'enj"},
      {"'o|m|eI|N|s#", "", "'o m enj s"},
      {"t|'eI|m|p|U", "", "t 'en p U"},
      {"m|'u~|N|d|U", "", "m 'un d U"},
      {"s|'i|N", "", "s 'in"},
      {"m|'&~|y", "", "m 'anj"},
      {"l|i|m|'o~|j|s", "", "l i m 'onj s"},
      // A nasal before a vowel stays a consonant.
      {"k|'&~|m|&", "", "k 'an m @"},
      // Taps and laterals ending a syllable.
      {"p|'O|*|@-|t|&", "", "p 'O r2 t @"},
      {"m|'a|r", "", "m 'a r2"},
      {"k|'a|*|U", "", "k 'a r U"},
      {"k|w|'a|t|R|U", "", "k w 'a t r U"},
      {"x|'a|t|U", "", "R 'a t U"},
      {"s|'O|l", "", "s 'O w"},
      {"m|'aU", "", "m 'a w"},
      // The spelling tells lh from l and a glide.
      {"f|'i|l|j|U", "filho", "f 'i L U"},
      {",aU|s|'i|l|j|U", "auxílio", "a w s 'i l y U"},
      // Secondary stress serves when there is no primary.
      {"t|,e|n^|U", "", "t 'e J U"},
      {",a|k|'i|l|U", "", "a k 'i l U"},
      {"m|a|s", "", "m a s"},
      // Marks without sound are dropped and unknown names kept.
      {"tS|'i|;|&", "", "tS 'i @"},
      {"k|Q|a", "", "k ?Q a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Map(c.names, c.spelling), c.expected) << c.names;
}

}  // namespace
}  // namespace zb::report
