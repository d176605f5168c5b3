/*
 * Checks how mapped text is cut into lower-case words and single characters, what is counted on
 * the way, and which words are spelled instead of translated. The cutting tests follow the
 * position that NextWord moves forward, while the spelling tests work on finished words.
 */
#include "diphone/words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zb::diphone {
namespace {

std::vector<DiphoneWord> AllWords(std::string_view mapped) {
  std::vector<DiphoneWord> words;
  size_t position = 0;
  while (auto word = NextWord(mapped, position)) words.push_back(*word);
  return words;
}

TEST(NextWord, CutsWordsAndSingleCharacters) {
  // Blanks separate words and are dropped; other characters that cannot be part of a word stand
  // alone, so "X1" gives "x" and "1". The mark inside "da'gua" stays in the word without counting
  // as a vowel, which leaves a, u and a: three.
  const auto words = AllWords("  Casa, da'gua!  X1 ");
  std::vector<std::string> texts;
  for (const auto& w : words) texts.push_back(w.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"casa", ",", "da'gua", "!", "x", "1"}));
  EXPECT_EQ(words[0].vowel_count, 2);
  EXPECT_FALSE(words[0].accent);
  EXPECT_EQ(words[2].vowel_count, 3);
  EXPECT_TRUE(words[2].accent);
  EXPECT_EQ(words[1].vowel_count, 0);
}

TEST(NextWord, NothingAfterTheLastWord) {
  size_t position = 0;
  // An empty text leaves position at 0, so the next call can reuse it; there the three blanks are
  // skipped before the end is noticed.
  EXPECT_FALSE(NextWord("", position));
  EXPECT_FALSE(NextWord("   ", position));
  EXPECT_EQ(position, 3u);
}

TEST(NextWord, AccentFlagComesFromMarksAfterTheFirstCharacter) {
  struct Case {
    const char* mapped;
    const char* word;
    bool accent;
  };
  const Case cases[] = {
      {"a'gua", "a'gua", true},
      {"pa^o", "pa^o", true},
      {"a`", "a`", true},
      {"ma~e", "ma~e", true},
      // The diaeresis is an accent mark of the word but does not set the flag.
      {"lingu\"ica", "lingu\"ica", false},
      // A mark cannot start a word: it is a word of its own.
      {"'a", "'", false},
  };
  for (const Case& c : cases) {
    size_t position = 0;
    const auto word = NextWord(c.mapped, position);
    ASSERT_TRUE(word) << c.mapped;
    EXPECT_EQ(word->text, c.word) << c.mapped;
    EXPECT_EQ(word->accent, c.accent) << c.mapped;
  }
}

TEST(SpellWord, OneGroupPerCharacter) {
  // The starting "x" shows that SpellWord appends and keeps what was there.
  std::string result = "x";
  SpellWord("bcd", result);
  EXPECT_EQ(result, "x[ /_b][ /_c][ /_d]");
}

TEST(IsSpelledWord, ConsonantsPunctuationAndTheUnmappedCharacter) {
  EXPECT_TRUE(IsSpelledWord("bcd"));
  EXPECT_TRUE(IsSpelledWord(","));
  EXPECT_TRUE(IsSpelledWord("?"));
  EXPECT_TRUE(IsSpelledWord("\x01"));
  EXPECT_TRUE(IsSpelledWord(""));
  EXPECT_FALSE(IsSpelledWord("casa"));
  // A hyphen counts as neither consonant nor punctuation, so it goes to the rules.
  EXPECT_FALSE(IsSpelledWord("-"));
  EXPECT_FALSE(IsSpelledWord("r'"));  // an accent mark is neither
}

}  // namespace
}  // namespace zb::diphone
