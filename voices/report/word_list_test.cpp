/*
 * Checks the letter test on single words, then the whole reader on a small file in a temporary
 * folder.
 */
#include "voices/report/word_list.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "tests/temp_folder.h"

namespace zb::report {
namespace {

TEST(WordList, KeepsLowerCaseWordsOfPortugueseLettersWithAVowel) {
  EXPECT_TRUE(IsPlainPortugueseWord(Utf8ToCp1252("nação")));
  EXPECT_TRUE(IsPlainPortugueseWord("casa"));
  EXPECT_FALSE(IsPlainPortugueseWord("Brasil"));
  EXPECT_FALSE(IsPlainPortugueseWord("guarda-chuva"));
  // A vowel, but too short; "rs" below is long enough but has no vowel.
  EXPECT_FALSE(IsPlainPortugueseWord("a"));
  EXPECT_FALSE(IsPlainPortugueseWord("rs"));
  EXPECT_FALSE(IsPlainPortugueseWord("km2"));
}

TEST(WordList, ReadsTheDictionaryWithoutItsCountAndFlags) {
  const testing::TempFolder folder;
  // The byte order mark falls on the count line, which is skipped without being parsed.
  const auto file = folder.Write("words.dic",
                                 "\xEF\xBB\xBF"
                                 "5\ncasa/BP\nBrasil\nnação/a\r\n"
                                 "guarda-chuva/B\nsó\n");
  const auto list = ReadHunspellWords(file);
  std::filesystem::remove(file);
  ASSERT_TRUE(list.has_value());
  // Brasil and guarda-chuva count as entries although neither is kept.
  EXPECT_EQ(list->entries, 5u);
  EXPECT_EQ(list->words,
            (std::vector<std::string>{"casa", Utf8ToCp1252("nação"), Utf8ToCp1252("só")}));
  // The file has been removed by now, so opening the same path fails.
  EXPECT_FALSE(ReadHunspellWords(file).has_value());
}

}  // namespace
}  // namespace zb::report
