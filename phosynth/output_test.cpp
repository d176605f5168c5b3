/*
 * Checks the two companding functions against fixed codes, including zero and both ends of the
 * range, and the order of mu-law codes.
 */
#include "phosynth/output.h"

#include <gtest/gtest.h>

namespace zb::phosynth {
namespace {

TEST(Output, CompandingOfKnownValues) {
  const struct {
    int16_t linear;
    uint8_t mu, a;
  } cases[] = {
      {0, 0xFF, 0xD5},      {-1, 0x7F, 0x55},   {32767, 0x80, 0xAA},
      {-32768, 0x00, 0x2A}, {1000, 0xCE, 0xFA},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LinearToMuLaw(c.linear), c.mu) << c.linear;
    EXPECT_EQ(LinearToALaw(c.linear), c.a) << c.linear;
  }
}

TEST(Output, MuLawIsMonotonic) {
  // Larger positive samples give smaller codes (mu-law inverts its bits).
  int previous = 256;
  for (int s = 0; s < 32767; s += 97) {
    const int code = LinearToMuLaw(static_cast<int16_t>(s));
    // Equal codes are fine: in the top segment one code spans 1024 input values.
    EXPECT_LE(code, previous);
    previous = code;
  }
}

}  // namespace
}  // namespace zb::phosynth
