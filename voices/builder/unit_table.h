// The unit inventory of the Brazilian Portuguese diphone voice: which units
// exist and which espeak-ng phonemes speak each one. The unit alphabet (the
// letters the rules write and the synthesizer turns into unit names) is
// described in voices/README.md.
#pragma once

#include <string>
#include <vector>

namespace zb::voices {

struct UnitRecipe {
  std::string name;                   // as stored in the index: upper case, at most 8
  std::vector<std::string> phonemes;  // espeak-ng mnemonics, in order
  int stressed = -1;                  // index of the phoneme that takes the stress mark
  bool closure = false;               // begins with a voiceless stop: silence before the burst
  int keep = -1;                      // when set, only the phonemes before this index are kept
  int obstruent = 0;  // how many leading phonemes are stops or fricatives (made louder)
};

// Every unit of the inventory, names unique.
std::vector<UnitRecipe> InventoryRecipes();

// A unit made by joining two rendered units. Elements of two consonants
// (the end of an abbreviation such as "abr", a foreign word) are played by
// the synthesizer as one piece without peeling; these make them heard as
// their two consonants.
struct JoinedUnit {
  std::string name;
  std::string first, second;
};
std::vector<JoinedUnit> JoinedRecipes();

// The phoneme input for espeak-ng: the phonemes between pauses, with the stress
// mark before the stressed one, as "[[_:k'a_:]]".
std::string PhonemeInput(const UnitRecipe& recipe);

// Names (phonemes, units) separated by blanks, for messages.
std::string Joined(const std::vector<std::string>& names);

}  // namespace zb::voices
