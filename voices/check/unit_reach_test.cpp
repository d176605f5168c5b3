#include "voices/check/unit_reach.h"

#include <gtest/gtest.h>

#include "voices/builder/unit_table.h"

namespace zb::voices {
namespace {

TEST(UnitReach, WalksElementsAsTheSynthesizerPeelsThem) {
  const UnitReachWalker walker(
      {"$K", "$A", "$S", "$P", "$RA", "$TCHI", "$KACIRC", "$AWTIL", "$ACIRC", "$NN", "$MA", "$AY",
       "$SOCIRC", "$OWCIRC", "$RR", "$ZA", "$I", "$T", "$M"},
      {"_67"});
  struct Case {
    const char* units;
    const char* played;
    const char* lost;
  };
  const Case cases[] = {
      {"[k/A/ /z/a/ ]", "$K $A $ZA", ""},     // $KA missing: $K and $A
      {"[p/r/A/ ]", "$P $RA", ""},            // a cluster is peeled
      {"[s/tch/i/ ]", "$S $TCHI", ""},        // tch stays together
      {"[k/A~/w/ ]", "$KACIRC $AWTIL", ""},   // ão: semivowel before the mark
      {"[m/a/y/ ]", "$MA $AY", ""},           // diphthong
      {"[s/o^/w/ ]", "$SOCIRC $OWCIRC", ""},  // closed diphthong
      {"[ /_C][ /_,][ /_!]", "_67", "_33"},   // letters; a comma is a pause
      {"[m/A~/ ]", "$M $ACIRC $NN", ""},      // $MATIL: $MACIRC, $M $ACIRC; $nn
      {"[i~/ ]", "$I $NN", ""},               // $ITIL from $I
      {"[b/a/ ]", "$A", "$b"},                // a short name is noise
      {"[t/r/rr]", "$T $RR", "$r"},           // a final rr is peeled off first
  };
  for (const Case& c : cases) {
    const UnitReach r = walker.Walk(c.units);
    EXPECT_EQ(Joined(r.played), c.played) << c.units;
    EXPECT_EQ(Joined(r.lost), c.lost) << c.units;
  }
}

}  // namespace
}  // namespace zb::voices
