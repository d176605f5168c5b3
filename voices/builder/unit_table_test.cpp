/*
 * Checks the unit tables and the recording lists as data, without calling the renderer. The unit
 * tests look at rendered and joined names together, because both kinds end up in one index. The
 * recording tests compare the lists with character codes and file stems written out here, so a
 * change to a list has to be made here too.
 */
#include "voices/builder/unit_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "voices/builder/recordings.h"

namespace zb::voices {
namespace {

std::set<std::string> AllNames() {
  std::set<std::string> names;
  for (const auto& r : InventoryRecipes()) names.insert(r.name);
  for (const auto& j : JoinedRecipes()) names.insert(j.name);
  return names;
}

TEST(UnitTable, NamesFitTheIndexAndAreUnique) {
  const auto recipes = InventoryRecipes();
  const auto joined = JoinedRecipes();
  const auto names = AllNames();
  // The set drops repeats, so a name found twice, within a list or across both, makes it smaller
  // than the sum. $RR would do this if JoinedRecipes did not skip rendered names.
  EXPECT_EQ(names.size(), recipes.size() + joined.size());
  for (const std::string& n : names) {
    ASSERT_GE(n.size(), 2u);
    EXPECT_LE(n.size(), 8u) << n;
    EXPECT_EQ(n[0], '$') << n;
    for (char c : n.substr(1)) EXPECT_TRUE(c >= 'A' && c <= 'Z') << n;
  }
  // AddJoinedUnits fails the whole build when a half is missing.
  for (const auto& j : joined) {
    EXPECT_TRUE(names.contains(j.first) && names.contains(j.second)) << j.name;
  }
}

TEST(UnitTable, EverySyllableIsThereOrReachedThroughItsPieces) {
  const auto names = AllNames();
  const char* onsets[] = {"",  "P", "B", "T",  "D", "K",  "G", "F",  "V",   "S",  "Z",  "X",
                          "J", "M", "N", "NH", "L", "LH", "R", "RR", "TCH", "DJ", "KW", "GW"};
  const char* nuclei[] = {"A",    "ACIRC", "ATIL",  "E",    "ECIRC", "ETIL",  "I",   "ICIRC",
                          "ITIL", "O",     "OCIRC", "OTIL", "U",     "UCIRC", "UTIL"};
  for (const char* o : onsets) {
    for (const char* n : nuclei) {
      const std::string name = std::string("$") + o + n;
      // The other branch is reached by TCH with the CIRC vowels: $TCHACIRC has 9 characters, while
      // $TCHATIL has exactly 8 and must exist whole.
      if (name.size() <= 8) {
        EXPECT_TRUE(names.contains(name)) << name;
      } else {
        // Too long for the index: the synthesizer plays the onset, then the vowel.
        EXPECT_TRUE(names.contains(std::string("$") + o)) << name;
        EXPECT_TRUE(names.contains(std::string("$") + n)) << name;
      }
    }
  }
  // The fallbacks' own units.
  for (const char* n : {"$NN", "$AWTIL", "$AYTIL", "$EYTIL", "$OYTIL", "$UYTIL", "$KS", "$RR"}) {
    EXPECT_TRUE(names.contains(n)) << n;
  }
}

TEST(UnitTable, PhonemeInputMarksTheStressedVowelBetweenPauses) {
  std::map<std::string, std::string> input;
  for (const auto& r : InventoryRecipes()) input[r.name] = PhonemeInput(r);
  // A missing unit shows up as an empty text here, since operator[] inserts one.
  EXPECT_EQ(input["$KA"], "[[_:k'a_:]]");
  EXPECT_EQ(input["$KWATIL"], "[[_:kw'&~_:]]");
  EXPECT_EQ(input["$AWTIL"], "[[_:'&U~_:]]");
  // No stress mark: stressed is -1, which matches no phoneme index.
  EXPECT_EQ(input["$S"], "[[_:s_:]]");
  EXPECT_EQ(input["$P"], "[[_:p'a_:]]");  // cut before the vowel by the builder
}

TEST(Recordings, EveryNamedCharacterHasARecording) {
  std::set<int> codes;
  for (const auto& r : LetterRecordings()) {
    // An empty stem stops here, before substr(1) could throw on it.
    ASSERT_EQ(r.file_stem[0], '_');
    codes.insert(std::stoi(r.file_stem.substr(1)));
    EXPECT_FALSE(r.spoken.empty()) << r.file_stem;
  }
  std::set<int> named;
  for (int c = 32; c <= 126; ++c) named.insert(c);
  for (int c = 161; c <= 220; ++c) named.insert(c);
  for (int c = 224; c <= 252; ++c) named.insert(c);
  // Comparing whole sets catches a stray recording as well as a missing one.
  EXPECT_EQ(codes, named);
}

TEST(Recordings, LetterNamesFollowTheirCapitalsExceptJAndN) {
  std::map<std::string, std::string> spoken;
  for (const auto& r : LetterRecordings()) spoken[r.file_stem] = r.spoken;
  // A small letter's code is its capital's plus 32: 66 gives 98, 199 gives 231.
  EXPECT_EQ(spoken["_98"], spoken["_66"]);    // b as B
  EXPECT_EQ(spoken["_231"], spoken["_199"]);  // ç as Ç
  EXPECT_EQ(spoken["_106"], spoken["_74"]);   // jota and jóta sound alike
  EXPECT_EQ(spoken["_67"], "[[s'e]]");        // " sê"
  EXPECT_EQ(spoken["_69"], "[['E]]");         // é, not the accent's name
}

TEST(Recordings, NumberWordsHaveTheReadersFileNames) {
  std::set<std::string> stems;
  for (const auto& r : WordRecordings()) stems.insert(r.file_stem);
  // Stems have at most 8 characters, underscore included. Cut plainly, dezesseis and dezessete
  // would both be _dezesse, so the second is _dezeset.
  const std::set<std::string> expected = {
      "_um",      "_dois",    "_tres",    "_quatro",  "_cinco",   "_seis",    "_sete",
      "_oito",    "_nove",    "_dez",     "_onze",    "_doze",    "_treze",   "_quatorz",
      "_quinze",  "_dezesse", "_dezeset", "_dezoito", "_dezenov", "_vinte",   "_trinta",
      "_quarent", "_cinquen", "_sessent", "_setenta", "_oitenta", "_noventa", "_cem",
      "_cento",   "_duzento", "_trezent", "_quatroc", "_quinhen", "_seiscen", "_setecen",
      "_oitocen", "_novecen", "_e",       "_zero",    "_mil",     "_milhao",  "_milhoes",
      "_bilhao",  "_bilhoes", "_trilhao", "_trilhoe", "_MENOS"};
  EXPECT_EQ(stems, expected);
}

}  // namespace
}  // namespace zb::voices
