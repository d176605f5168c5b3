/*
 * Checks the phone table as data, so that an edited row with a repeated name, a forbidden
 * character or an empty field fails here.
 */
#include "voices/builder/phoneme_set.h"

#include <gtest/gtest.h>

#include <set>

namespace zb::voices {
namespace {

// The characters a name in the diphone list may hold.
bool IsNameChar(char c) {
  return c == '2' || c == '@' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

TEST(PhoneSet, NamesAreUniqueAndFitTheDiphoneList) {
  std::set<std::string> seen;
  for (const auto& p : PhoneSet()) {
    // insert reports false for a name already seen. Mnemonics get no such test, since "s" and "s2"
    // share one.
    EXPECT_TRUE(seen.insert(p.name).second) << p.name;
    for (char c : p.name) EXPECT_TRUE(IsNameChar(c)) << p.name;
    EXPECT_FALSE(p.espeak.empty()) << p.name;
    EXPECT_FALSE(p.events.empty()) << p.name;
    EXPECT_FALSE(p.example.empty()) << p.name;
  }
}

TEST(PhoneSet, HoldsTheSymbolsTheEngineNames) {
  for (const char* name : {"_", "r2", "r", "s2", "z", "y", "w", "a", "e", "i", "o", "u"}) {
    EXPECT_NE(FindPhone(name), nullptr) << name;
  }
  EXPECT_EQ(FindPhone("_")->kind, PhoneKind::kSilence);
  EXPECT_EQ(FindPhone("y")->kind, PhoneKind::kGlide);
  // A missing name must give null, not a default phone.
  EXPECT_EQ(FindPhone("nothing"), nullptr);
}

}  // namespace
}  // namespace zb::voices
