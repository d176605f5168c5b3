/*
 * Checks the three phrase tables as callers receive them: their sizes and end rows, the accented
 * bytes, some exact texts and the number of placeholders they hold. Expected strings are written
 * as Windows-1252 bytes, and indexes count from 0, one less than the row numbers.
 */
#include "prophet/phrase_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace zb {
namespace {

size_t CountOf(const std::vector<std::string>& table, const std::string& needle) {
  size_t n = 0;
  for (const std::string& row : table) {
    for (size_t p = row.find(needle); p != std::string::npos; p = row.find(needle, p + 1)) ++n;
  }
  return n;
}

TEST(PhraseTables, SizesAndFirstRows) {
  ASSERT_EQ(PhraseTableE().size(), 44u);
  ASSERT_EQ(PhraseTableQ().size(), 41u);
  ASSERT_EQ(PhraseTableP().size(), 66u);
  EXPECT_EQ(PhraseTableE()[0], "a Vida");
  EXPECT_EQ(PhraseTableQ()[0], "o Carro");
  EXPECT_EQ(PhraseTableP()[0].rfind("voc\xEA imagina que ~P.", 0), 0u);
  // The literal is split because a hex escape swallows every hex digit after it, and the "b" of
  // "bios" is one.
  EXPECT_EQ(PhraseTableE()[43],
            "os S\xE1"
            "bios");
  EXPECT_EQ(PhraseTableQ()[40], "o seu Defensor");
  EXPECT_EQ(PhraseTableP()[65], "est\xE1 muito claro que ~P.");
}

TEST(PhraseTables, AccentedLettersAreWindows1252Bytes) {
  EXPECT_EQ(PhraseTableE()[1],
            "a Esperan\xE7"
            "a");                                                      // ç 231
  EXPECT_EQ(PhraseTableE()[13], "a Vis\xE3o");                         // ã 227
  EXPECT_EQ(PhraseTableQ()[33], "o \xCDmpio");                         // Í 205
  EXPECT_EQ(PhraseTableQ()[30], "o Primeiro e \xDAnico");              // Ú 218
  EXPECT_EQ(static_cast<unsigned char>(PhraseTableP()[44][0]), 233u);  // é
  for (const auto* table : {&PhraseTableE(), &PhraseTableQ(), &PhraseTableP()}) {
    for (const std::string& row : *table) {
      for (unsigned char c : row) EXPECT_TRUE(c >= 32 && c != 0xC3) << row;  // no UTF-8 left
    }
  }
}

TEST(PhraseTables, RowsKeepTheirExactText) {
  EXPECT_NE(PhraseTableP()[17].find("breve.  Ela"), std::string::npos);
  EXPECT_EQ(PhraseTableP()[27], "amigos prudentes podem dizer: \"~P\".");
  EXPECT_EQ(PhraseTableP()[59],
            "disse ~Q: \"Eu vejo que ~P\". Mas ou\xE7"
            "a bem: ~P.");
}

// No row repeats in a run, so ten prophecies draw at most 10 + 34 = 44 of 66 templates, 31 of 41
// agent phrases and 12 of 44 noun phrases.
TEST(PhraseTables, PlaceholderTotalsBoundOneRun) {
  EXPECT_EQ(CountOf(PhraseTableP(), "~P"), 34u);
  EXPECT_EQ(CountOf(PhraseTableP(), "~Q"), 31u);
  EXPECT_EQ(CountOf(PhraseTableQ(), "~E"), 12u);
  EXPECT_EQ(CountOf(PhraseTableE(), "~"), 0u);
  EXPECT_EQ(CountOf(PhraseTableQ(), "~"), 12u);
  // 34 + 31 = 65, so no template holds a "~" followed by another character.
  EXPECT_EQ(CountOf(PhraseTableP(), "~"), 65u);
}

}  // namespace
}  // namespace zb
