/*
 * Checks line splitting on small files written through the fixture, and number parsing on a table
 * of texts.
 */
#include "tts/voice_file.h"

#include <gtest/gtest.h>

#include "tests/odd_files.h"
#include "tts/voice_fixture.h"

namespace zb::tts {
namespace {

using VoiceFileTest = VoiceFixture;

TEST_F(VoiceFileTest, SplitsAtEveryKindOfLineEnd) {
  const auto lines = ReadVoiceFileLines(Write("a.txt", "one\r\ntwo\nthree\rfour\n\nlast"));
  ASSERT_TRUE(lines);
  // The empty entry comes from the two LFs in a row, and "last" counts without a line end.
  EXPECT_EQ(*lines, (std::vector<std::string>{"one", "two", "three", "four", "", "last"}));
}

TEST_F(VoiceFileTest, KeepsBlanksAndBytes) {
  const auto lines = ReadVoiceFileLines(Write("a.txt", "  ação \n"));
  ASSERT_TRUE(lines);
  // The expected text is converted too, since the reader returns the file's Windows-1252 bytes as
  // they are, blanks at both ends included.
  EXPECT_EQ(*lines, std::vector<std::string>{Utf8ToCp1252("  ação ")});
}

TEST_F(VoiceFileTest, MissingFileOrFolderIsNotRead) {
  EXPECT_FALSE(ReadVoiceFileLines(folder_ / "missing.txt"));
  EXPECT_FALSE(ReadVoiceFileLines(folder_.path()));
  const auto empty = ReadVoiceFileLines(Write("empty.txt", ""));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

// Rules, prosody and diphone lists are all read here.
TEST_F(VoiceFileTest, WhatIsNotARegularFileOrCannotBeReadIsNotRead) {
  zb::testing::HangGuard guard;
  for (const auto& odd : zb::testing::MakeOddFiles(folder_, "portug.pro")) {
    EXPECT_FALSE(ReadVoiceFileLines(odd.path)) << odd.what;
  }
}

TEST(ParseDecimalTest, TakesWholeDecimalNumbersOnly) {
  // from_chars skips no blanks, so " 1" fails at once; "12a" and "0x10" fail because parsing stops
  // before the end of the text.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"80", 80},
      {"-5", -5},
      {"+7", 7},
      {"0", 0},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"12a", std::nullopt},
      {" 1", std::nullopt},
      {"0x10", std::nullopt},
      {"+-3", std::nullopt},
      {"99999999999", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseDecimal(text), expected) << text;
}

}  // namespace
}  // namespace zb::tts
