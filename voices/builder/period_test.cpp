/*
 * Checks the period finder on sines, silence and a pulse train, and the boundary functions on a
 * synthetic sound whose quiet points are known. The expected counts follow from where the last
 * kept sample falls in its 100-sample period.
 */
#include "voices/builder/period.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "voices/builder/testing/test_signals.h"

namespace zb::voices {
namespace {

std::vector<float> Sine(double hz, int rate, size_t count) {
  std::vector<float> s(count);
  for (size_t i = 0; i < count; ++i)
    s[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * i / rate));
  return s;
}

using testing::PulseTrain;

TEST(PeriodNear, MeasuresThePitchPeriodToAFraction) {
  // The true period is about 200.45 samples, so a whole lag alone would miss by 0.45 and fail the
  // tolerance of 0.05.
  EXPECT_NEAR(PeriodNear(Sine(110, 22050, 22050), 200), 22050.0 / 110, 0.05);
  EXPECT_NEAR(PeriodNear(Sine(123, 22050, 22050), 180), 22050.0 / 123, 0.05);
  // Silence has no energy, so each correlation is 0 and no lag passes the threshold.
  EXPECT_EQ(PeriodNear(std::vector<float>(22050, 0), 200), 0);
}

TEST(PeriodNear, FindsThePeriodOfAVoicedSoundBelowASample) {
  const auto x = PulseTrain(145.45, 8000);
  EXPECT_NEAR(PeriodNear(x, 16000 / 110.0), 145.45, 0.5);
}

}  // namespace
}  // namespace zb::voices

namespace zb::voices {
namespace {

// Periods of 100 samples, silent at the start of each, peaking in the middle.
std::vector<float> QuietStartPeriods(size_t count) {
  std::vector<float> s;
  for (size_t i = 0; i < count * 100; ++i) {
    const double phase = static_cast<double>(i % 100) / 100.0;
    // The first sine is an envelope that is zero where a period starts; the second puts three
    // cycles under it.
    s.push_back(static_cast<float>(0.7 * std::sin(std::numbers::pi * phase) *
                                   std::sin(6 * std::numbers::pi * phase)));
  }
  return s;
}

TEST(CheckPeriodBoundaries, CountsTheCutsByWholePeriodsThatEndOffSilence) {
  const std::vector<float> s = QuietStartPeriods(8);
  // Ending on a period's quiet start, every cut does too.
  const BoundaryCount quiet = CheckPeriodBoundaries(std::span(s).first(701), 100);
  // The cuts leave 601, 501, ... 1 samples, so the last one kept has index 600, 500, ... 0, where
  // the wave is exactly zero.
  EXPECT_EQ(quiet.promised, 7u);
  EXPECT_EQ(quiet.loud, 0u);
  // Ending mid-period, every cut lands near a peak.
  const BoundaryCount loud = CheckPeriodBoundaries(std::span(s).first(740), 100);
  EXPECT_EQ(loud.promised, 7u);
  // The last samples kept are 639, 539, ... 39, each at phase 0.39 with a value of about 0.58,
  // well above the usual step between samples.
  EXPECT_EQ(loud.loud, 7u);
  std::vector<uint8_t> bytes;
  // Values within 0.7 of zero map to about 39 to 217, so the cast cannot overflow a byte.
  for (float v : std::span(s).first(740)) bytes.push_back(static_cast<uint8_t>(128 + 127 * v));
  EXPECT_EQ(CheckPeriodBoundaries(std::span<const uint8_t>(bytes), 100).loud, 7u);
}

TEST(QuietBoundaryEnd, MovesTheEndBackWithinAPeriodToWhereItsCutsAreQuiet) {
  const std::vector<float> s = QuietStartPeriods(8);
  const size_t end = QuietBoundaryEnd(s, 0, 740, 100);
  EXPECT_LE(end, 740u);
  // The move must be shorter than one period: 740 - 100 = 640 is already too far.
  EXPECT_GT(end, 640u);
  EXPECT_EQ(CheckPeriodBoundaries(std::span(s).first(end), 100).loud, 0u);
  // An end whose cuts are quiet already stays.
  EXPECT_EQ(QuietBoundaryEnd(s, 0, 701, 100), 701u);
}

}  // namespace
}  // namespace zb::voices
