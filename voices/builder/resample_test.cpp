/*
 * Checks the resampler on pure tones: those the output rate can hold must keep level, frequency
 * and phase, and those it cannot must vanish. Most comparisons leave out the ends, where the
 * filter reaches past the input and the level drops.
 */
#include "voices/builder/resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace zb::voices {
namespace {

// Amplitude 0.5, which is the peak the level checks expect back.
std::vector<float> Sine(double hertz, int rate, double seconds) {
  std::vector<float> x(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < x.size(); ++i) {
    x[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hertz * i / rate));
  }
  return x;
}

// A sine crosses twice per cycle, so one second at 1 kHz gives about 2000. An exact zero counts as
// positive, so passing through it counts once.
int ZeroCrossings(const std::vector<float>& s) {
  int n = 0;
  for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

float Peak(std::span<const float> s) {
  float peak = 0;
  for (const float x : s) peak = std::max(peak, std::fabs(x));
  return peak;
}

TEST(Resample, KeepsSpeechBandAndRemovesWhatCannotBeStored) {
  // Half the rate: a 1 kHz tone keeps its level and frequency.
  const auto low = Resample(Sine(1000, 22050, 1.0), 2.0);
  ASSERT_NEAR(static_cast<double>(low.size()), 11025, 1);
  // The view needs 10000 samples, which is why the size is asserted first.
  const std::span<const float> middle(low.data() + 1000, 9000);
  EXPECT_NEAR(Peak(middle), 0.5, 0.02);
  EXPECT_NEAR(ZeroCrossings(low), 2000, 4);
  // A tone above the new Nyquist frequency (5512 Hz) would alias: it is gone.
  const auto high = Resample(Sine(8000, 22050, 1.0), 2.0);
  // Unfiltered, 8000 Hz would fold to 11025 - 8000 = 3025 Hz at nearly full level.
  EXPECT_LT(Peak(std::span<const float>(high.data() + 1000, 9000)), 0.01);
}

TEST(Resample, KeepsFrequencyAndLevel) {
  for (double hertz : {110.0, 1000.0, 5000.0}) {
    const auto out = Resample(Sine(hertz, 22050, 1.0), 22050.0 / 16000);
    EXPECT_NEAR(static_cast<double>(out.size()), 16000, 2);
    // Compare with the ideal sine at the output rate, away from the edges.
    const auto ideal = Sine(hertz, 16000, 1.0);
    double worst = 0;
    for (size_t i = 100; i + 100 < out.size(); ++i) {
      worst = std::max(worst, double(std::fabs(out[i] - ideal[i])));
    }
    // Comparing sample by sample also catches a delay: output n must stand for input position n *
    // step.
    EXPECT_LT(worst, 0.01) << hertz;
  }
}

TEST(Resample, RemovesWhatTheLowerRateCannotHold) {
  // 10 kHz lies above the 8 kHz limit of the new rate and would fold to 6 kHz.
  const auto out = Resample(Sine(10000, 22050, 0.5), 22050.0 / 16000);
  double peak = 0;
  for (size_t i = 100; i + 100 < out.size(); ++i) peak = std::max(peak, double(std::fabs(out[i])));
  EXPECT_LT(peak, 0.01);
}

TEST(Resample, UpsamplingKeepsTheLevel) {
  const auto out = Resample(Sine(1000, 11025, 1.0), 0.5);
  ASSERT_NEAR(static_cast<double>(out.size()), 22050, 1);
  EXPECT_NEAR(Peak(std::span<const float>(out.data() + 1000, 20000)), 0.5, 0.02);
  EXPECT_NEAR(ZeroCrossings(out), 2000, 4);
}

TEST(Resample, SameRateIsACopy) {
  const std::vector<float> x = {0.1f, -0.2f, 0.3f};
  // Exact equality holds because a step of 1 returns the input unfiltered.
  EXPECT_EQ(Resample(x, 1.0), x);
  // The step differs from 1 here, so the empty input takes the other early return.
  EXPECT_TRUE(Resample({}, 22050.0 / 16000).empty());
}

}  // namespace
}  // namespace zb::voices
