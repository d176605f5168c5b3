/*
 * Pins the words and blanks that normalisation yields, first for character names and then for
 * whole texts. The helper converts UTF-8 cases to Windows-1252, runs the stage and converts back,
 * while tests about stored bytes skip it and use hex escapes. Expected texts include doubled and
 * trailing blanks, since the stage leaves its output untrimmed.
 */
#include "tts/normalise.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "tests/temp_folder.h"

namespace zb::tts {
namespace {

// A dictionary from a small fixture file with the entries the cases use.
AbbreviationDictionary Abbreviations() {
  const zb::testing::TempFolder folder;
  AbbreviationDictionary d;
  // The keys are upper case while the cases write "Sr." and "Dr.", so those also rely on a lookup
  // that ignores case. The entries differ in the blanks round the equals sign.
  EXPECT_TRUE(d.LoadAbbreviations(folder.Write("v.abr", "SR = senhor\nDR=doutor\nAV = avenida\n")));
  return d;
}

// Texts are written in UTF-8 here and passed as Windows-1252.
std::string Normalise(const std::string& utf8, const AbbreviationDictionary& d) {
  return Cp1252ToUtf8(NormaliseText(Utf8ToCp1252(utf8), d));
}

// Expected bytes are spelled out so that an error in the UTF-8 conversion cannot cancel itself out
// on the way back.
TEST(CharacterName, PinsTheStoredBytes) {
  EXPECT_EQ(CharacterName(' '), "espa\xE7o");
  EXPECT_EQ(CharacterName('0'), "z\xE9ro");
  EXPECT_EQ(CharacterName('C'), " s\xEA");
  EXPECT_EQ(CharacterName('D'), " d\xEA");
  EXPECT_EQ(CharacterName('c'), " s\xEA");
  EXPECT_EQ(CharacterName('J'), "j\xF3ta");
  EXPECT_EQ(CharacterName('j'), "jota");
  EXPECT_EQ(CharacterName('N'), "\xEAne");
  EXPECT_EQ(CharacterName('n'), "ene");
  // The literal is split because b and a are hex digits and would be read as part of the escape.
  EXPECT_EQ(CharacterName('@'),
            "arr\xF4"
            "ba");
  EXPECT_EQ(CharacterName(0xC6), "A \xC9");
  EXPECT_EQ(CharacterName(0xC7), "C\xEA cedilha");
}

// Many cases sit at the edges of the named ranges. Codes from 224 on drop by 32 before the lookup:
// 252 becomes 220, which has a name, and 253 becomes 221, which has none.
TEST(CharacterName, RangesWithAndWithoutNames) {
  const std::pair<int, const char*> cases[] = {
      {0, ""},
      {9, ""},
      {31, ""},
      {'%', "porcento"},
      {'~', "til"},
      {127, ""},
      {128, ""},
      {160, ""},
      {161, "exclamação reversa"},
      {167, "parágrafo"},
      {186, "ordinal masculino"},
      {191, "interrogação reversa"},
      {192, "A grave"},
      {215, "vezes"},
      {220, "U com trema"},
      {221, ""},
      {223, ""},
      {224, "A grave"},  // à as À
      {247, "vezes"},    // ÷ as ×
      {252, "U com trema"},
      {253, ""},
      {255, ""},
  };
  for (const auto& [code, name] : cases) {
    EXPECT_EQ(Cp1252ToUtf8(CharacterName(static_cast<unsigned char>(code))), name) << code;
  }
}

TEST(NormaliseText, Examples) {
  const AbbreviationDictionary d = Abbreviations();
  // "1000" shows where double blanks come from: group 001 gives "um mil ", the leading "um " is
  // cut, and the caller adds its own blank after "mil ". In "1100" the last group has no inner
  // "e", so one is put before "cem"; 250 in "1250" has one already, so none is added. The point in
  // "1.2345" has four digits after it, so it is spoken as "ponto" and not taken as a thousands
  // point.
  const std::pair<const char*, const char*> cases[] = {
      // One character alone is named.
      {"5", "cinco"},
      {"?", "interrogação"},
      {"C", " sê"},
      {"à", "A grave"},
      {"\t", ""},
      // Every number is followed by a blank.
      {"1000", "mil  "},
      {"2000", "dois mil  "},
      {"1001", "mil e um "},
      {"1100", "mil e cem "},
      {"1250", "mil duzentos e cinqüenta "},
      {"2.000.001", "dois milhões e um "},
      {"1.500.000", "um milhão e quinhentos mil  "},
      {"1.000.000", "um milhão  "},
      {"1.5", "um ponto cinco "},
      {"3,14", "três vírgula quatorze "},
      {"1.2345", "um ponto dois mil trezentos e quarenta e cinco "},
      {"1.2.3", "um ponto dois ponto três "},
      {"3, 4", "três , quatro "},
      {"007", "zero zero sete "},
      {"0", "zéro"},
      {"o 0", "o zero "},
      {"01º", "primeiro "},
      {"-5", "menos cinco "},
      {"3 - 4", "três  , quatro "},
      {" - a", " , a"},
      {"- a", " traço  a"},
      {"12-34", " um dois traço três quatro "},
      {"1º", "primeiro "},
      {"2ª", "segunda "},
      {"3o.", "terceiro "},
      {"4as.", "quartas "},
      {"70ª", "septuagésima "},
      {"2000º", "dois mil  "},
      {"no 1o. lugar", "no primeiro  lugar"},
      // Abbreviations before a point and a blank; letter runs without vowels.
      {"Sr. Silva", "senhor Silva"},
      {"Fala, Dr. Silva.", "Fala, doutor Silva."},
      {"o Sr.", "o Sr."},
      {"Ex. fim", "Ex. fim"},
      {"BC", "bê sê"},
      {"BC fim", "bê sê fim"},
      {"CD-ROM", "CD-ROM"},
      {"guarda-chuva", "guarda-chuva"},
      {"Dr.Silva", "Dr ponto Silva"},
      {"PQ. ok", "pêquê. ok"},
      // Points.
      {"fim.Depois", "fim ponto Depois"},
      {"fim...", "fim... "},
      {"Olá, mundo!", "Olá, mundo!"},
      // Symbols.
      {"50%", "cinqüenta  porcento "},
      {"§ 2", " parágrafo  dois "},
      {"a\x80o", "a  o"},
      {"a+e", "a mais e"},
      {"a+b", "a mais bê"},
      // Tabs and line ends separate words; CR LF is one blank.
      {"ca\tsa\r\nmento", "ca sa mento"},
      {"Era uma vez\numa casa", "Era uma vez uma casa"},
      {"abc123", "abccento e vinte e três "},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Normalise(text, d), expected) << text;
}

// Sr has no vowel and no entry, so it is spelled letter by letter; Av has a vowel and stays a
// word.
TEST(NormaliseText, WithoutAbbreviations) {
  const AbbreviationDictionary none;
  EXPECT_EQ(Normalise("Sr. Silva", none), "ésseérre. Silva");
  EXPECT_EQ(Normalise("Av. Paulista", none), "Av. Paulista");
}

TEST(NormaliseText, SixteenDigitsAreTwoNumbers) {
  const AbbreviationDictionary none;
  // After fifteen digits the value has reached 10^14 and the reader stops, leaving the 6 for the
  // next turn of the caller's loop.
  EXPECT_EQ(NormaliseText("1234567890123456", none), CardinalWords(123456789012345) + " seis ");
}

TEST(NormaliseText, AccentedWordsKeepTheirBytes) {
  const AbbreviationDictionary none;
  // ç (231) and ã (227) stay as they are; numbers bring ê (234) and ü (252).
  EXPECT_EQ(NormaliseText("a\xE7\xE3o 3 50", none),
            "a\xE7\xE3o tr\xEAs  cinq\xFC"
            "enta ");
}

}  // namespace
}  // namespace zb::tts
