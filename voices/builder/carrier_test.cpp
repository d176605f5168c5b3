#include "voices/builder/carrier.h"

#include <gtest/gtest.h>

namespace zb::voices {
namespace {

TEST(Carrier, WordsForEachKindOfPair) {
  const struct {
    const char* x;
    const char* y;
    const char* joiner;
    const char* mnemonics;
    const char* left;
    const char* right;
  } cases[] = {
      {"k", "a", "", "_:ak'at&_:", "k", "a"},  // consonant after a vowel, vowel kept off the end
      {"a", "U", "", "_:'a%U_:", "a", "U"},    // kept apart from a diphthong
      {"_", "s", "", "_:sa_:", "_", "s"},      // from the opening pause
      {"E", "_", "", "_:'E_:", "E", "_"},      // into the closing pause
      {"t", "s", "%", "_:at%sa_:", "t", "s"},  // marked apart on a retry
      {"I", "k", "", "_:atyka_:", "I", "k"},   // a reduced vowel after a consonant
      {"anw", "m", "", "_:'&U~ma_:", "anw", "m"},  // a full vowel may follow the pause
  };
  for (const auto& c : cases) {
    const Carrier carrier = MakeCarrier(*FindPhone(c.x), *FindPhone(c.y), c.joiner);
    EXPECT_EQ(carrier.mnemonics, c.mnemonics) << c.x << "-" << c.y;
    ASSERT_LT(carrier.right, carrier.phones.size());
    EXPECT_EQ(carrier.phones[carrier.left]->name, c.left);
    EXPECT_EQ(carrier.phones[carrier.right]->name, c.right);
    EXPECT_EQ(carrier.right, carrier.left + 1);
  }
}

TEST(Carrier, RejectsEventsThatDoNotMatch) {
  const Carrier carrier = MakeCarrier(*FindPhone("t"), *FindPhone("s"));
  const std::vector<float> audio(16000, 0.1f);
  // espeak fused t and s into one affricate.
  const std::vector<PhonemeMark> fused = {
      {"_:", 0}, {"a", 100}, {"ts", 300}, {"a", 420}, {"_:", 700}};
  EXPECT_FALSE(LocatePhones(carrier, audio, fused).has_value());
}

}  // namespace
}  // namespace zb::voices
