/*
 * Checks the contour against values worked out by hand, building each one from a few targets and
 * breaks with a default of 110. No target uses 110, so that result shows that the contour asked
 * about has no target.
 */
#include "phosynth/pitch_contour.h"

#include <gtest/gtest.h>

namespace zb::phosynth {
namespace {

TEST(PitchContour, DefaultWithoutTargets) {
  PitchContour c(110);
  EXPECT_DOUBLE_EQ(c.At(0), 110);
  EXPECT_DOUBLE_EQ(c.At(5000), 110);
  EXPECT_LT(c.SettledUntil(), 0);
}

TEST(PitchContour, LinearBetweenTargetsAndHeldOutside) {
  PitchContour c(110);
  c.Add(1000, 100);
  c.Add(3000, 200);
  const struct {
    double time, hertz;
  } cases[] = {{0, 100}, {1000, 100}, {1500, 125}, {2000, 150}, {3000, 200}, {9000, 200}};
  for (const auto& k : cases) EXPECT_DOUBLE_EQ(c.At(k.time), k.hertz) << k.time;
  EXPECT_DOUBLE_EQ(c.SettledUntil(), 3000);
}

TEST(PitchContour, BreakSeparatesUtterances) {
  PitchContour c(110);
  c.Add(1000, 100);
  c.Break(2000);
  EXPECT_DOUBLE_EQ(c.At(1999), 100);
  EXPECT_DOUBLE_EQ(c.At(2500), 110);  // nothing yet after the break
  EXPECT_DOUBLE_EQ(c.SettledUntil(), 2000);
  c.Add(3000, 200);
  EXPECT_DOUBLE_EQ(c.At(1500), 100);
  EXPECT_DOUBLE_EQ(c.At(2500), 200);
}

TEST(PitchContour, TargetsOutOfOrderAreKeptInOrder) {
  PitchContour c(110);
  c.Add(2000, 100);
  c.Add(1000, 200);  // placed at 2000
  EXPECT_DOUBLE_EQ(c.At(2500), 200);
  EXPECT_DOUBLE_EQ(c.At(500), 100);
  EXPECT_DOUBLE_EQ(c.SettledUntil(), 2000);
}

TEST(PitchContour, DropBeforeKeepsWhatLaterTimesNeed) {
  PitchContour c(110);
  c.Add(1000, 100);
  c.Add(2000, 200);
  c.Add(3000, 100);
  c.DropBefore(2500);
  // Halfway from 200 at 2000 to 100 at 3000, so the target at 2000 must have survived although it
  // lies before the drop time.
  EXPECT_DOUBLE_EQ(c.At(2500), 150);
  c.Break(4000);
  c.Add(5000, 300);
  // 4500 is past the break at 4000, so the first contour and the break both go, and the remaining
  // target must still match its contour number.
  c.DropBefore(4500);
  EXPECT_DOUBLE_EQ(c.At(4500), 300);
  c.Clear();
  EXPECT_DOUBLE_EQ(c.At(4500), 110);
}

}  // namespace
}  // namespace zb::phosynth
