#include "voices/builder/unit_table.h"

#include <set>

namespace zb::voices {
namespace {

struct Sound {
  const char* unit;                   // letters of the unit name
  std::vector<std::string> phonemes;  // espeak-ng mnemonics
};

// Syllable onsets. "" is the vowel alone. X is the sound of ch, J that of j
// and soft g, R the tap, RR the strong r, TCH and DJ the palatalised t and d
// before i, KW and GW the u that is heard after q and g.
const std::vector<Sound> kOnsets = {
    {"", {}},        {"P", {"p"}},   {"B", {"b"}},       {"T", {"t"}},       {"D", {"d"}},
    {"K", {"k"}},    {"G", {"g"}},   {"F", {"f"}},       {"V", {"v"}},       {"S", {"s"}},
    {"Z", {"z"}},    {"X", {"S"}},   {"J", {"Z"}},       {"M", {"m"}},       {"N", {"n"}},
    {"NH", {"n^"}},  {"L", {"l"}},   {"LH", {"l^"}},     {"R", {"*"}},       {"RR", {"x"}},
    {"TCH", {"tS"}}, {"DJ", {"dZ"}}, {"KW", {"k", "w"}}, {"GW", {"g", "w"}},
};

// Syllable nuclei. The plain e and o are open (é, ó), CIRC marks the closed
// vowels (ê, ô) and the raised a, TIL the nasal vowels. ICIRC and UCIRC are
// the oral i and u that begin a nasal diphthong (muito: $MUCIRC, $UYTIL).
const std::vector<Sound> kNuclei = {
    {"A", {"a"}},     {"ACIRC", {"&"}}, {"ATIL", {"&~"}}, {"E", {"E"}},     {"ECIRC", {"e"}},
    {"ETIL", {"e~"}}, {"I", {"i"}},     {"ICIRC", {"i"}}, {"ITIL", {"i~"}}, {"O", {"O"}},
    {"OCIRC", {"o"}}, {"OTIL", {"o~"}}, {"U", {"u"}},     {"UCIRC", {"u"}}, {"UTIL", {"u~"}},
};

// Vowels with a following semivowel W or Y, for the second piece of a
// diphthong (the synthesizer plays the syllable up to the vowel, then these).
const std::vector<Sound> kDiphthongs = {
    {"AY", {"a", "j"}},     {"AW", {"a", "w"}},     {"EY", {"E", "j"}},     {"EW", {"E", "w"}},
    {"OY", {"O", "j"}},     {"OW", {"O", "w"}},     {"IW", {"i", "w"}},     {"UY", {"u", "j"}},
    {"EYCIRC", {"e", "j"}}, {"EWCIRC", {"e", "w"}}, {"OYCIRC", {"o", "j"}}, {"OWCIRC", {"o", "w"}},
    {"AWTIL", {"&U~"}},     {"AYTIL", {"&~", "y"}}, {"EYTIL", {"e~", "j"}}, {"OYTIL", {"o~", "j"}},
    {"UYTIL", {"u~", "j"}},
};

// Consonants alone: the first of a cluster (pr, bl, ...), codas (s, r, x as
// ks), the short nasal NN that follows a nasal vowel made up from a closed
// one, and the semivowels.
const std::vector<Sound> kAlone = {
    {"P", {"p"}},   {"B", {"b"}},       {"T", {"t"}},  {"D", {"d"}},  {"K", {"k"}},
    {"G", {"g"}},   {"F", {"f"}},       {"V", {"v"}},  {"S", {"s"}},  {"Z", {"z"}},
    {"X", {"S"}},   {"J", {"Z"}},       {"M", {"m"}},  {"N", {"n"}},  {"NH", {"n^"}},
    {"L", {"l"}},   {"LH", {"l^"}},     {"R", {"*"}},  {"RR", {"x"}}, {"TCH", {"tS"}},
    {"DJ", {"dZ"}}, {"KS", {"k", "s"}}, {"NN", {"N"}}, {"W", {"w"}},  {"Y", {"j"}},
};

// Stops and fricatives: espeak-ng makes them faint next to its vowels, and
// at 11025 samples a second the top of s and x is lost, so the builder
// raises them.
bool IsObstruent(const std::string& p) {
  static const std::set<std::string> set = {"p", "b", "t", "d", "k", "g",  "f", "v",
                                            "s", "z", "S", "Z", "x", "tS", "dZ"};
  return set.contains(p);
}

bool StartsWithVoicelessStop(const std::vector<std::string>& phonemes) {
  static const std::set<std::string> stops = {"p", "t", "k", "tS"};
  return !phonemes.empty() && stops.contains(phonemes.front());
}

}  // namespace

std::vector<UnitRecipe> InventoryRecipes() {
  std::vector<UnitRecipe> units;
  auto add = [&](std::string name, std::vector<std::string> phonemes, int stressed) {
    UnitRecipe r;
    r.name = "$" + name;
    r.closure = StartsWithVoicelessStop(phonemes);
    r.phonemes = std::move(phonemes);
    r.stressed = stressed;
    while (r.obstruent < static_cast<int>(r.phonemes.size()) &&
           IsObstruent(r.phonemes[r.obstruent])) {
      ++r.obstruent;
    }
    // The index keeps 8 characters; longer names are reached through the
    // synthesizer's fallbacks ($TCH + $ACIRC for $TCHACIRC).
    if (r.name.size() <= 8) units.push_back(std::move(r));
  };
  for (const Sound& onset : kOnsets) {
    for (const Sound& nucleus : kNuclei) {
      std::vector<std::string> p = onset.phonemes;
      const int vowel = static_cast<int>(p.size());
      p.insert(p.end(), nucleus.phonemes.begin(), nucleus.phonemes.end());
      add(std::string(onset.unit) + nucleus.unit, std::move(p), vowel);
    }
  }
  for (const Sound& d : kDiphthongs) add(d.unit, d.phonemes, 0);
  for (const Sound& c : kAlone) add(c.unit, c.phonemes, -1);
  // A stop said alone is only a faint click; these are cut from the stop
  // and a vowel, up to the vowel.
  for (UnitRecipe& r : units) {
    static const std::set<std::string> stops = {"$P", "$B", "$T", "$D", "$K", "$G"};
    if (!stops.contains(r.name)) continue;
    r.phonemes.push_back("a");
    r.stressed = 1;
    r.keep = 1;
  }
  return units;
}

std::vector<JoinedUnit> JoinedRecipes() {
  // The consonant letters a rule output can leave standing alone.
  const std::string letters = "BDFGJKLMNPRSTVXZ";
  std::set<std::string> rendered;
  for (const UnitRecipe& r : InventoryRecipes()) rendered.insert(r.name);
  std::vector<JoinedUnit> joined;
  for (char a : letters) {
    for (char b : letters) {
      const std::string name = std::string("$") + a + b;
      if (rendered.contains(name)) continue;  // $RR, $KS and $DJ are sounds of their own
      joined.push_back({name, std::string("$") + a, std::string("$") + b});
    }
  }
  return joined;
}

std::string PhonemeInput(const UnitRecipe& recipe) {
  std::string text = "[[_:";
  for (size_t i = 0; i < recipe.phonemes.size(); ++i) {
    if (static_cast<int>(i) == recipe.stressed) text += "'";
    text += recipe.phonemes[i];
  }
  return text + "_:]]";
}

std::string Joined(const std::vector<std::string>& names) {
  std::string s;
  for (const auto& n : names) s += (s.empty() ? "" : " ") + n;
  return s;
}

}  // namespace zb::voices
