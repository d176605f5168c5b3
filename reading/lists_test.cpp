/*
 * Checks the list parsers on short inline texts, then the shipped lists through a few known
 * entries, and last the gender NounGender finds with those lists. One test puts odd files in place
 * of two lists and expects only those two to come back empty. Except for the parser test, the
 * expectations rest on the real list contents, so taking a word such as "dia", "EUA" or "SR" out
 * of a list fails tests here.
 */
#include "reading/lists.h"

#include <gtest/gtest.h>

#include "reading/agreement.h"
#include "reading/reading_testing.h"
#include "tests/drive_folder.h"
#include "tests/odd_files.h"
#include "tests/temp_folder.h"

namespace zb::reading {
namespace {

TEST(ReadingLists, OneEntryALineWithComments) {
  std::set<std::string> words;
  ReadWordList("; comment\r\n  Vez \r\n\r\nCOR\n;x\n", ListCase::kLower, words);
  EXPECT_EQ(words, (std::set<std::string>{"vez", "cor"}));
  std::map<std::string, std::string> abbreviations;
  // One line for each rule: "sr" is the same key as "SR" and comes second, so "outro" is dropped;
  // a line without "=", one without an abbreviation and one without words add nothing.
  ReadAbbreviationList("; c\nSR = senhor\nsr = outro\nsem igual\n = nada\nX =\n", abbreviations);
  EXPECT_EQ(abbreviations, (std::map<std::string, std::string>{{"SR", "senhor"}}));
  std::map<std::string, std::string> acronyms;
  // With words_optional, the bare "ONU" that the call above would skip becomes an entry with empty
  // words.
  ReadAbbreviationList("ONU\nPIB = pibe\n", acronyms, true);
  EXPECT_EQ(acronyms, (std::map<std::string, std::string>{{"ONU", ""}, {"PIB", "pibe"}}));
}

TEST(ReadingLists, TheShippedListsAreRead) {
  const ReadingLists& lists = testing::SourceLists();
  EXPECT_TRUE(lists.feminine.contains("vez"));
  EXPECT_TRUE(lists.not_feminine.contains("dia"));
  EXPECT_TRUE(lists.acronyms_as_words.contains("PIB"));
  EXPECT_TRUE(lists.acronyms_spelled.contains("EUA"));
  EXPECT_EQ(lists.abbreviations.at("SR"), "senhor");
}

TEST(ReadingLists, AListThatIsNotAFileReadsAsMissing) {
  const zb::testing::TempFolder folder;
  zb::testing::HangGuard guard;
  // A FIFO would wait for a writer for ever (where the system has them); a
  // device never ends.
  for (const auto& odd : zb::testing::MakeOddFiles(folder, "fifo.txt")) {
    // Where neither kind of file can be made, the loop checks nothing and the test passes.
    if (odd.what != "a FIFO" && odd.what != "a device") continue;
    ReadingListFiles files = testing::SourceListFiles();
    files.feminine = zb::testing::WindowsNameOf(odd.path);
    files.not_feminine = zb::testing::WindowsNameOf(odd.path);
    const ReadingLists lists = LoadReadingLists(files);
    EXPECT_TRUE(lists.feminine.empty()) << odd.what;
    EXPECT_TRUE(lists.not_feminine.empty()) << odd.what;
    // The other paths still name real lists, so this shows that one unreadable list does not stop
    // the rest from loading.
    EXPECT_TRUE(lists.acronyms_spelled.contains("EUA")) << odd.what;
  }
}

TEST(NounGender, ListsThenEndings) {
  const ReadingLists& lists = testing::SourceLists();
  // "lições" and "corações" share an ending but not a gender, and "problema", "para" and "a" end
  // in -a without being feminine, so the last letters alone cannot decide these cases.
  const std::pair<const char*, Gender> cases[] = {
      {"casa", Gender::kFeminine},      {"casas", Gender::kFeminine},
      {"Pessoas", Gender::kFeminine},   {"lições", Gender::kFeminine},
      {"cidades", Gender::kFeminine},   {"viagens", Gender::kFeminine},
      {"vezes", Gender::kFeminine},     {"mulheres", Gender::kFeminine},
      {"dias", Gender::kMasculine},     {"problema", Gender::kMasculine},
      {"corações", Gender::kMasculine}, {"anos", Gender::kMasculine},
      {"reais", Gender::kMasculine},    {"para", Gender::kMasculine},
      {"a", Gender::kMasculine},
  };
  for (const auto& [word, gender] : cases) {
    EXPECT_EQ(NounGender(W(word), lists), gender) << word;
  }
}

}  // namespace
}  // namespace zb::reading
