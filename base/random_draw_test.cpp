/*
 * Pins the exact seeds and draws of the generator, then checks its range. The seed outlives a
 * test, so each test sets it first.
 */
#include "base/random_draw.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

TEST(RandomDraw, StepsTheSeedThenTakesTheUpperBitsOfTheProduct) {
  SetRandomSeed(0);
  // seed 0 -> 1: (1 * 100) >> 32 is 0.
  EXPECT_EQ(RandomDraw(100), 0u);
  EXPECT_EQ(RandomSeed(), 1u);
  // seed 1 -> 134775814.
  const uint32_t expected = static_cast<uint32_t>((uint64_t{134775814} * 1000) >> 32);
  // 134775814000 divided by 2^32 is a little over 31, so the draw is 31.
  EXPECT_EQ(RandomDraw(1000), expected);
  EXPECT_EQ(RandomSeed(), 134775814u);
  // The seed wraps modulo 2^32.
  SetRandomSeed(0xFFFFFFFFu);
  RandomDraw(2);
  EXPECT_EQ(RandomSeed(), static_cast<uint32_t>(0xFFFFFFFFull * 134775813ull + 1));
}

TEST(RandomDraw, StaysBelowN) {
  SetRandomSeed(12345);
  for (int i = 0; i < 10000; ++i) EXPECT_LT(RandomDraw(44), 44u);
}

}  // namespace
}  // namespace zb
