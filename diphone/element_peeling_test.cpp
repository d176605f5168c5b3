#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "base/text.h"
#include "diphone/element_player.h"

namespace zb::diphone {
namespace {

// Each peeled unit as "KIND NAME MODE FACTOR", kinds p(lay), n(oise), -.
std::string Described(const Peeling& p) {
  std::string text;
  for (const PeeledUnit& u : p.units) {
    const char kind = u.kind == PeeledUnit::Kind::kPlay    ? 'p'
                      : u.kind == PeeledUnit::Kind::kNoise ? 'n'
                                                           : '-';
    char factor[16];
    std::snprintf(factor, sizeof factor, "%.3g", u.factor);
    if (!text.empty()) text += ", ";
    text += std::string(1, kind) + " " + u.name + " " + std::to_string(u.mode) + " " + factor;
  }
  return text;
}

TEST(PeelElement, PiecesFactorsModesAndFallbacks) {
  const std::set<std::string> inventory = {"$P", "$RA", "$MA",    "$AY", "$KA", "$S",
                                           "$M", "$A",  "$ACIRC", "$NN", "_65"};
  const UnitExists exists = [&](std::string_view name) {
    return inventory.contains(name[0] == '_' ? std::string(name) : AsciiUpper(name));
  };
  struct Case {
    const char* element;
    int stress_mode;
    const char* peeled;
    int stress_mode_after;
  };
  const Case cases[] = {
      // A cluster's first consonant plays alone at full length.
      {"pra", 1, "p $p 1 1, p $ra 1 0.5", 1},
      // A diphthong: the syllable shortened to 0.6, then the diphthong.
      {"may", 1, "p $ma 1 0.6, p $ay 1 0.5", 1},
      // A final consonant is peeled off; a final s of a short element
      // shortens the rest to 0.7.
      {"kas", 1, "p $ka 1 0.5, p $s 1 0.5", 1},
      {"as", 1, "p $a 1 0.7, p $s 1 0.5", 1},
      // A stressed vowel plays unshortened and ends the group's shortening.
      {"kA", 1, "p $kA 2 0.5", 0},
      // A missing nasal vowel: the closed vowel as stressed, then a short nasal.
      {"mA~", 0, "p $m 2 0.405, p $ACIRC 2 0.45, p $nn 1 0.9", 0},
      // Letter recordings by code; a name too short for a fallback is noise,
      // one without a fallback plays nothing.
      {"_A", 1, "p _65 1 0.5", 1},
      {"ba", 1, "n $b 1 0.45, p $a 1 0.5", 1},
      {"_B", 1, "- _66 1 0.5", 1},
  };
  for (const Case& c : cases) {
    const Peeling p = PeelElement(c.element, 0.5, c.stress_mode, exists);
    EXPECT_EQ(Described(p), c.peeled) << c.element;
    EXPECT_EQ(p.stress_mode, c.stress_mode_after) << c.element;
  }
}

}  // namespace
}  // namespace zb::diphone
