/*
 * Checks the exceptions table and the word lookup built on it by writing small files to a
 * temporary folder, loading them and searching for keys. The table tests cover the line grammar,
 * the sort order, the limits on line length and entry count, and what a failed load leaves behind.
 * The last test covers the stripping of final letters.
 */
#include "diphone/exceptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/odd_files.h"
#include "tests/temp_folder.h"

namespace zb::diphone {
namespace {

using zb::testing::TempFolder;

// The first line ends in CR LF and the last has no line end; both must give values free of
// line-end characters.
TEST(DiphoneExceptionTable, LineGrammar) {
  TempFolder folder;
  DiphoneExceptionTable table;
  const auto file = folder.Write("portug.exc",
                                 "casa=ka'za\r\n"
                                 "\n"
                                 "ola'=o'la|a comment\n"
                                 "semigual\n"
                                 "Casa=upper\n"
                                 "vazio=\n"
                                 "=nada\n"
                                 "last=line");
  ASSERT_TRUE(table.Load(file));
  // Eight lines less the empty one. The line without an equals sign and the one with an empty key
  // both count.
  EXPECT_EQ(table.size(), 7u);  // the empty line is skipped
  struct Case {
    const char* key;
    const char* value;  // nullptr: not found
  };
  const Case cases[] = {
      {"casa", "ka'za"},
      {"ola'", "o'la"},
      {"Casa", "upper"},
      {"vazio", ""},
      {"last", "line"},
      {"", "nada"},
      // A line without "=" is kept under a key no word has.
      {"semigual", nullptr},
      {"semigual|", ""},
      {"CASA", nullptr},
  };
  for (const Case& c : cases) {
    const std::string* got = table.Find(c.key);
    if (c.value) {
      // An assertion rather than an expectation, so the test stops before a null pointer is read.
      // An entry with an empty value is still found and must not give null.
      ASSERT_NE(got, nullptr) << c.key;
      EXPECT_EQ(*got, c.value) << c.key;
    } else {
      EXPECT_EQ(got, nullptr) << c.key;
    }
  }
}

// In file order the keys are zz, E9, aa, b; sorted they are aa, b, zz, E9. Comparing bytes as
// signed would put E9 first.
TEST(DiphoneExceptionTable, SortedInPlainByteOrder) {
  TempFolder folder;
  DiphoneExceptionTable table;
  ASSERT_TRUE(table.Load(folder.Write("portug.exc", "zz=1\n\xE9=2\naa=3\nb=4\n")));
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table.entries().front().key, "aa");
  EXPECT_EQ(table.entries().back().key, "\xE9");  // above 127 sorts last
  for (const char* key : {"zz", "\xE9", "aa", "b"}) EXPECT_NE(table.Find(key), nullptr) << key;
}

TEST(DiphoneExceptionTable, LinesAreReadUpTo255Characters) {
  TempFolder folder;
  DiphoneExceptionTable table;
  // The key and its equals sign take 251 of the 255 characters, which leaves four for the value:
  // "abcd".
  const std::string long_value = std::string(250, 'k') + "=abcdefghij";
  // The cut at 255 falls before the equals sign, so the line is stored as 255 x's with "|" added.
  const std::string no_equals_in_reach = std::string(300, 'x') + "=v";
  ASSERT_TRUE(
      table.Load(folder.Write("portug.exc", long_value + "\n" + no_equals_in_reach + "\n")));
  EXPECT_EQ(table.size(), 2u);
  const std::string* value = table.Find(std::string(250, 'k'));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(*value, "abcd");
  EXPECT_NE(table.Find(std::string(255, 'x') + "|"), nullptr);
}

TEST(DiphoneExceptionTable, ReadsAtMost15000Entries) {
  TempFolder folder;
  std::string contents;
  char line[32];
  for (int i = 1; i <= 15005; ++i) {
    // The limit applies in file order, before sorting. Padding to five digits makes both orders
    // agree, so w15000 is the last key kept and w15001 the first left out.
    std::snprintf(line, sizeof line, "w%05d=v%d\n", i, i);
    contents += line;
  }
  DiphoneExceptionTable table;
  ASSERT_TRUE(table.Load(folder.Write("portug.exc", contents)));
  EXPECT_EQ(table.size(), kMaxDiphoneExceptions);
  ASSERT_NE(table.Find("w15000"), nullptr);
  EXPECT_EQ(*table.Find("w15000"), "v15000");
  EXPECT_EQ(table.Find("w15001"), nullptr);
}

// An empty file is a success with no entries, while a missing one is a failure. The one-entry load
// in between shows that the failure clears what was there.
TEST(DiphoneExceptionTable, EmptyFileLoadsAndMissingFileEmptiesTheTable) {
  TempFolder folder;
  DiphoneExceptionTable table;
  EXPECT_TRUE(table.Load(folder.Write("empty.exc", "")));
  EXPECT_EQ(table.size(), 0u);
  ASSERT_TRUE(table.Load(folder.Write("one.exc", "a=b\n")));
  EXPECT_EQ(table.size(), 1u);
  EXPECT_FALSE(table.Load(folder.path() / "missing.exc"));
  EXPECT_EQ(table.size(), 0u);
}

TEST(DiphoneExceptionTable, FilesThatAreNotRegularOrCannotBeReadLoadNoEntries) {
  TempFolder folder;
  zb::testing::HangGuard guard;
  for (const auto& odd : zb::testing::MakeOddFiles(folder, "portug.exc")) {
    DiphoneExceptionTable table;
    // A good entry is loaded first, so a size of 0 afterwards proves that the failed load emptied
    // the table.
    ASSERT_TRUE(table.Load(folder.Write("good.exc", "a=b\n")));
    EXPECT_FALSE(table.Load(odd.path)) << odd.what;
    EXPECT_EQ(table.size(), 0u) << odd.what;
  }
}

TEST(LookupDiphoneException, FinalSAndMAreTakenOffAndAddedBack) {
  TempFolder folder;
  DiphoneExceptionTable table;
  ASSERT_TRUE(table.Load(folder.Write("portug.exc", "casa=ka'za\nfe'=fE\n")));
  struct Case {
    const char* word;
    const char* result;
  };
  // "casams" loses s, then m, matches "casa" and gets "ms" back in the original order. "casar"
  // ends in neither letter and "massas" stops at "massa", so both return unchanged. "ssm" is
  // stripped to nothing, which ends the search without a lookup of the empty key.
  const Case cases[] = {
      {"casa", "ka'za"},  {"casas", "ka'zas"},  {"casam", "ka'zam"}, {"casams", "ka'zams"},
      {"casar", "casar"}, {"massas", "massas"}, {"s", "s"},          {"ssm", "ssm"},
      {"fe's", "fEs"},
  };
  for (const Case& c : cases) EXPECT_EQ(LookupDiphoneException(table, c.word), c.result) << c.word;
}

}  // namespace
}  // namespace zb::diphone
