#include "voices/measure/voice_measures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace zb::voices {
namespace {

// A decaying resonance at formant_hz excited once per period, like a
// voiced sound whose first formant rings long.
std::vector<float> Voiced(double f0, double formant_hz, int rate, size_t length) {
  std::vector<float> x(length, 0.0f);
  const double period = rate / f0;
  for (double p = 0; p < length; p += period) {
    for (size_t k = 0; k < 400 && p + k < length; ++k) {
      x[static_cast<size_t>(p) + k] +=
          static_cast<float>(0.3 * std::exp(-static_cast<double>(k) / 60.0) *
                             std::cos(2 * std::numbers::pi * formant_hz * k / rate));
    }
  }
  return x;
}

TEST(TrackF0, FollowsTheFundamentalDespiteARingingFormant) {
  for (const double f0 : {100.0, 110.0, 125.0}) {
    const auto track = TrackF0(Voiced(f0, 700, 16000, 8000), 16000, 110.0);
    ASSERT_GT(track.size(), 30u) << f0;
    EXPECT_NEAR(Quantile(track, 0.5), f0, 0.01 * f0);
  }
  EXPECT_TRUE(TrackF0(std::vector<float>(8000, 0.0f), 16000, 110.0).empty());
}

TEST(SpectralDistance, IsZeroForOneSoundAndGrowsWithTheFormantMoving) {
  const auto a = Voiced(110, 700, 16000, 4000);
  const auto b = Voiced(110, 1400, 16000, 4000);
  const double period = 16000 / 110.0;
  const auto la = BandLevels(a, 16000, 2000, period);
  const auto la_next = BandLevels(a, 16000, 2000 + std::lround(period), period);
  const auto lb = BandLevels(b, 16000, 2000, period);
  ASSERT_EQ(la.size(), 16u);
  EXPECT_LT(SpectralDistance(la, la_next), 1.0);
  EXPECT_GT(SpectralDistance(la, lb), 5.0);
  EXPECT_TRUE(BandLevels(std::vector<float>(4000, 0.0f), 16000, 2000, period).empty());
}

}  // namespace
}  // namespace zb::voices
