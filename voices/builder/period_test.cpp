#include "voices/builder/period.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace zb::voices {
namespace {

std::vector<float> Sine(double hz, int rate, size_t count) {
  std::vector<float> s(count);
  for (size_t i = 0; i < count; ++i)
    s[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * i / rate));
  return s;
}

// A decaying resonance excited once per period, like a voiced sound.
std::vector<float> PulseTrain(double period, size_t length) {
  std::vector<float> x(length, 0.0f);
  for (double p = 10; p < length; p += period) {
    for (size_t k = 0; k < 120 && p + k < length; ++k) {
      x[static_cast<size_t>(p) + k] +=
          static_cast<float>(0.5 * std::exp(-static_cast<double>(k) / 25.0) *
                             std::cos(2 * std::numbers::pi * 700 * k / 16000));
    }
  }
  return x;
}

TEST(PeriodNear, MeasuresThePitchPeriodToAFraction) {
  EXPECT_NEAR(PeriodNear(Sine(110, 22050, 22050), 200), 22050.0 / 110, 0.05);
  EXPECT_NEAR(PeriodNear(Sine(123, 22050, 22050), 180), 22050.0 / 123, 0.05);
  EXPECT_EQ(PeriodNear(std::vector<float>(22050, 0), 200), 0);
}

TEST(PeriodNear, FindsThePeriodOfAVoicedSoundBelowASample) {
  const auto x = PulseTrain(145.45, 8000);
  EXPECT_NEAR(PeriodNear(x, 16000 / 110.0), 145.45, 0.5);
}

}  // namespace
}  // namespace zb::voices
