/*
 * Checks the path from a message to the list of items the voice receives, comparing whole lists so
 * that a wrong order or an extra item fails as plainly as a wrong text. Literals are written in
 * UTF-8 and pass through Cp where the code under test works in Windows-1252. MessageUtterance is
 * driven with hand-made SSML pieces, so these tests do not depend on the SSML reader. Settings
 * start from their defaults, and a test changes just the field it is about.
 */
#include "speechd_module/spoken_text.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace zb::speechd {
namespace {

using K = SpeechItem::Kind;

std::string Cp(const char* utf8) {
  return Utf8ToCp1252(utf8);
}
// Equality of items compares every field, so the code and the pause must be zero here as well.
SpeechItem Text(const char* utf8) {
  return {K::kText, Cp(utf8), 0, 0};
}
SpeechItem Char(uint8_t code) {
  return {K::kCharacter, "", code, 0};
}

// A name brings a blank on both sides and the text keeps its own, hence the double and triple
// blanks expected. In "all", the comma gives " vírgula, ", then comes the text's blank, then the
// one that opens " abre parênteses ": three in a row.
TEST(SpokenText, PunctuationModesNameMoreAndMore) {
  const char* text = "Oi, (tu) @casa 50% - fim.";
  const struct {
    PunctuationMode mode;
    const char* spoken;
  } cases[] = {
      {PunctuationMode::kNone, "Oi, (tu) @casa 50% - fim."},
      {PunctuationMode::kSome, "Oi, (tu)  arroba casa 50 por cento  - fim."},
      {PunctuationMode::kMost,
       "Oi,  abre parênteses tu fecha parênteses   arroba casa 50 por cento   hífen  fim."},
      {PunctuationMode::kAll,
       "Oi vírgula,   abre parênteses tu fecha parênteses   arroba casa 50 por cento   hífen  "
       "fim ponto. "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NamePunctuation(Cp(text), c.mode), Cp(c.spoken)) << static_cast<int>(c.mode);
  }
}

TEST(SpokenText, PiecesEndAtSentencesAndStayShort) {
  // The point in "3.5" ends nothing because no blank follows it. The blank after a sentence opens
  // the next piece, while the line end is dropped.
  EXPECT_EQ(SpeakingPieces("Um. Dois! Três? 3.5 fim\nlinha"),
            (std::vector<std::string>{"Um.", " Dois!", " Três?", " 3.5 fim", "linha"}));
  EXPECT_TRUE(SpeakingPieces("  \n \t ").empty());
  // "palavra " is 8 bytes, so the loop stops at 150 words, exactly 1200 bytes, which cannot fit in
  // fewer than three pieces of 400.
  std::string long_text;
  while (long_text.size() < 3 * kMaxPieceBytes) long_text += "palavra ";
  const auto pieces = SpeakingPieces(long_text);
  ASSERT_GE(pieces.size(), 3u);
  std::string joined;
  for (const auto& p : pieces) {
    EXPECT_LE(p.size(), kMaxPieceBytes);
    // The blank put after each piece makes a word cut before its last letter show up as "palavr ".
    joined += p + " ";
  }
  // No word is split.
  EXPECT_EQ(joined.find("palavr "), std::string::npos);
  // One word longer than a piece is cut anyway.
  EXPECT_EQ(SpeakingPieces(std::string(kMaxPieceBytes + 5, 'a')).size(), 2u);
}

TEST(SpokenText, MessagesKeepMarksAndBreaksInPlace) {
  const std::vector<SsmlPiece> pieces = {{SsmlPiece::Kind::kText, "Um. Dois", 0},
                                         {SsmlPiece::Kind::kMark, "m1", 0},
                                         {SsmlPiece::Kind::kBreak, "", 300},
                                         {SsmlPiece::Kind::kText, "três", 0}};
  const Utterance u = MessageUtterance(pieces, VoiceSettings{});
  const Utterance expected = {
      Text("Um."), Text(" Dois"), {K::kMark, "m1", 0, 0}, {K::kPause, "", 0, 300}, Text("três")};
  EXPECT_EQ(u, expected);
}

TEST(SpokenText, SpellingGivesEveryCharacterItsRecording) {
  VoiceSettings s;
  s.spelling = true;
  // The blank between the words becomes the pause and is not spelled itself; "ç" is the single
  // byte 0xE7 in Windows-1252.
  const Utterance u = MessageUtterance({{SsmlPiece::Kind::kText, "Ab ç!", 0}}, s);
  const Utterance expected = {
      Char('A'), Char('b'), {K::kPause, "", 0, kSpellingWordPause}, Char(0xE7), Char('!')};
  EXPECT_EQ(u, expected);
}

TEST(SpokenText, CapitalsAreAnnouncedAsAsked) {
  VoiceSettings s;
  s.capitals = CapitalMode::kSpell;
  // The announcement is an item of its own just before the capital; the small letter gets none.
  EXPECT_EQ(SpelledUtterance("aB", s), (Utterance{Char('a'), Text("maiúscula"), Char('B')}));
  s.capitals = CapitalMode::kIcon;
  EXPECT_EQ(SpelledUtterance(Cp("É"), s), (Utterance{{K::kCapitalTone, "", 0, 0}, Char(0xC9)}));
  s.capitals = CapitalMode::kNone;
  EXPECT_EQ(SpelledUtterance("B", s), (Utterance{Char('B')}));
}

// The underscore both joins modifiers to a key and is a key itself. "_" alone is a character,
// "shift_" has no key after its modifier, and "foo" is no modifier, so the last two are read whole
// as text.
TEST(SpokenText, CharactersAndKeysByTheirPortugueseNames) {
  const VoiceSettings s;
  const struct {
    const char* key;
    Utterance spoken;
  } keys[] = {
      {"a", {Char('a')}},
      {"ç", {Char(0xE7)}},
      {"_", {Char('_')}},
      {"space", {Text("espaço")}},
      {"underscore", {Text("sublinhado")}},
      {"double-quote", {Text("aspas")}},
      {"enter", {Text("enter")}},
      {"up", {Text("seta para cima")}},
      {"shift_a", {Text("shift"), Char('a')}},
      {"control_alt_delete", {Text("control"), Text("alt"), Text("delete")}},
      {"f5", {Char('F'), Text("5")}},
      {"f12", {Char('F'), Text("12")}},
      {"kp-enter", {Text("enter do teclado numérico")}},
      {"kp-7", {Text("7 do teclado numérico")}},
      {"shift_", {Text("shift_")}},
      {"foo_bar", {Text("foo_bar")}},
      {"xyzzy", {Text("xyzzy")}},
  };
  for (const auto& k : keys) EXPECT_EQ(KeyUtterance(k.key, s), k.spoken) << k.key;
  EXPECT_EQ(CharacterUtterance("ç", s), (Utterance{Char(0xE7)}));
  EXPECT_EQ(CharacterUtterance("space", s), (Utterance{Text("espaço")}));
}

TEST(SpokenText, NamesOfCharacters) {
  EXPECT_EQ(NameOfCharacter(','), Cp("vírgula"));
  EXPECT_EQ(NameOfCharacter('@'), "arroba");
  // The euro sign takes three bytes in UTF-8 but one in Windows-1252, so the first byte is the
  // whole character.
  EXPECT_EQ(NameOfCharacter(static_cast<uint8_t>(Cp("€")[0])), "euro");
  EXPECT_EQ(NameOfCharacter('a'), "");
  EXPECT_EQ(NameOfCharacter('7'), "");
}

}  // namespace
}  // namespace zb::speechd
