/*
 * Checks both functions by tables of words, written in UTF-8 and converted first, since positions
 * count Windows-1252 bytes. The last test spells the bytes out and so pins the encoding without
 * converting its input.
 */
#include "tts/stress.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace zb::tts {
namespace {

// The pairs "pegue" and "rua", "quilo" and "fui" tell a silent u from a stressed one.
TEST(StressTest, StressedLetterOfWords) {
  const std::pair<const char*, int> cases[] = {
      {"casa", 2},   {"amor", 3},   {"falam", 2},   {"jardim", 5}, {"museu", 4}, {"rua", 2},
      {"pegue", 2},  {"aquilo", 4}, {"comprei", 6}, {"fui", 2},    {"urubu", 5}, {"café", 4},
      {"casas", 2},  {"CASA", 2},   {"CAFÉ", 4},    {"ÁRVORE", 1}, {"você", 4},  {"órgão", 4},
      {"guarda", 3}, {"quilo", 3},  {"pais", 2},    {"bom", 2},    {"mãe", 2},   {"ua", 2},
      {"a", 1},      {"brr", 0},    {"", 0},        {"xyz", 2},    {"quase", 3}, {"seguir", 5},
  };
  for (const auto& [word, expected] : cases) {
    EXPECT_EQ(FindStressedLetter(Utf8ToCp1252(word)), expected) << word;
  }
}

TEST(StressTest, UnstressedWords) {
  const std::pair<const char*, bool> cases[] = {
      {"DE", true},   {"A", true},    {"", true},      {"POR", true}, {"DAS", true},
      {"DOS", true},  {"COM", true},  {"NÃO", true},   {"SIM", true}, {"PARA", false},
      {"MAR", false}, {"por", false}, {"CASA", false},
  };
  for (const auto& [word, expected] : cases) {
    EXPECT_EQ(IsUnstressedWord(Utf8ToCp1252(word)), expected) << word;
  }
}

TEST(StressTest, AccentedLettersAreWindows1252Bytes) {
  EXPECT_EQ(FindStressedLetter("CAF\xC9"), 4);  // É
  // The literal is split because \xE3e would be read as one longer hex escape.
  EXPECT_EQ(FindStressedLetter("m\xE3"
                               "e"),
            2);  // ã
  // Unlike the u of "pegue", ü after g is not skipped, so it takes the stress.
  EXPECT_EQ(FindStressedLetter("ag\xFC"
                               "e"),
            3);                             // ü is a plain vowel
  EXPECT_TRUE(IsUnstressedWord("N\xC3O"));  // NÃO
}

}  // namespace
}  // namespace zb::tts
