#include "voices/report/comparison.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zb::report {
namespace {

// "k 'a z @" -> a Reading.
Reading R(const std::string& written) {
  Reading r;
  std::stringstream in(written);
  for (std::string phone; in >> phone;) {
    if (phone[0] == '\'') {
      r.stressed = static_cast<int>(r.phones.size());
      phone.erase(0, 1);
    }
    r.phones.push_back(phone);
  }
  return r;
}

TEST(Comparison, IdenticalReadingsNeedNoEdits) {
  const WordComparison c = CompareReadings(R("k 'a z @"), R("k 'a z @"));
  EXPECT_EQ(c.edits, 0u);
  EXPECT_EQ(c.reference_length, 4u);
  EXPECT_TRUE(c.stress_agrees);
}

TEST(Comparison, EditsCountSubstitutionsInsertionsAndDeletions) {
  EXPECT_EQ(CompareReadings(R("p 'e g I"), R("p 'E g I")).edits, 1u);
  EXPECT_EQ(CompareReadings(R("r 'i U"), R("R 'i w")).edits, 2u);
  EXPECT_EQ(CompareReadings(R("a w s 'i l y U"), R("a w s 'i L U")).edits, 2u);
  EXPECT_EQ(CompareReadings(R(""), R("'a")).edits, 1u);
}

TEST(Comparison, StressAgreesWhenTheStressedVowelsArePaired) {
  // Different vowel qualities on the same syllable still agree.
  EXPECT_TRUE(CompareReadings(R("p 'e g I"), R("p 'E g I")).stress_agrees);
  // A syllable more or less elsewhere does not move the pairing.
  EXPECT_TRUE(CompareReadings(R("i s t 'O r i @"), R("i s t 'O r y @")).stress_agrees);
  EXPECT_FALSE(CompareReadings(R("i d e 'y @"), R("i d 'E y @")).stress_agrees);
  EXPECT_FALSE(CompareReadings(R("'a k i"), R("a k 'i")).stress_agrees);
  // A consonant more does not pair a vowel with a consonant.
  EXPECT_TRUE(CompareReadings(R("R 'e S I"), R("R 'E k s I")).stress_agrees);
}

TEST(Comparison, AWordOfOneVowelIsStressedOnItEvenUnmarked) {
  EXPECT_TRUE(CompareReadings(R("m 'a s"), R("m a s")).stress_agrees);
  EXPECT_FALSE(CompareReadings(R("k 'a z @"), R("k a z @")).stress_agrees);
  EXPECT_TRUE(CompareReadings(R("k a z @"), R("k a z @")).stress_agrees);
}

}  // namespace
}  // namespace zb::report
