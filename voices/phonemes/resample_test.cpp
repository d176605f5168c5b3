/*
 * Feeds generated sines through the resampler and compares the result with what an ideal converter
 * would give: tones below the cut-off survive unchanged, a tone above it vanishes, and equal rates
 * or empty input pass straight through.
 */
#include "voices/phonemes/resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace zb::voicebuild {
namespace {

std::vector<float> Sine(double hertz, int rate, double seconds) {
  std::vector<float> x(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < x.size(); ++i) {
    x[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hertz * i / rate));
  }
  return x;
}

TEST(Resample, KeepsFrequencyAndLevel) {
  for (double hertz : {110.0, 1000.0, 5000.0}) {
    const auto out = Resample(Sine(hertz, 22050, 1.0), 22050, 16000);
    // One second is 22050 samples, and 22049 * 320 / 441 + 1 gives 16000.
    EXPECT_NEAR(static_cast<double>(out.size()), 16000, 2);
    // Compare with the ideal sine at the output rate, away from the edges.
    const auto ideal = Sine(hertz, 16000, 1.0);
    double worst = 0;
    // The ends are skipped because the filter there reaches past the input, where samples count as
    // zero.
    for (size_t i = 100; i + 100 < out.size(); ++i) {
      worst = std::max(worst, double(std::fabs(out[i] - ideal[i])));
    }
    EXPECT_LT(worst, 0.01) << hertz;
  }
}

TEST(Resample, RemovesWhatTheLowerRateCannotHold) {
  // 10000 Hz lies above the 8000 Hz Nyquist limit of the output; unfiltered, it would fold down to
  // 6000 Hz.
  const auto out = Resample(Sine(10000, 22050, 0.5), 22050, 16000);
  double peak = 0;
  for (size_t i = 100; i + 100 < out.size(); ++i) peak = std::max(peak, double(std::fabs(out[i])));
  EXPECT_LT(peak, 0.01);
}

TEST(Resample, SameRateIsACopy) {
  const std::vector<float> x = {0.1f, -0.2f, 0.3f};
  EXPECT_EQ(Resample(x, 16000, 16000), x);
  EXPECT_TRUE(Resample({}, 22050, 16000).empty());
}

}  // namespace
}  // namespace zb::voicebuild
