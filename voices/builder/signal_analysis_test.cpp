/*
 * Checks voicing on a signal made of pulses, noise and silence, and the spacing and phase of the
 * pitch marks on a pulse train.
 */
#include "voices/builder/signal_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "voices/builder/testing/test_signals.h"

namespace zb::voices {
namespace {

using testing::PulseTrain;

TEST(SignalAnalysis, VoicingOfPeriodicNoisyAndSilentParts) {
  auto x = PulseTrain(145.45, 4800);
  uint32_t seed = 1;
  for (size_t i = 1600; i < 3200; ++i) {
    // A fixed-seed generator keeps the noise, within 0.15 of zero, the same on each run.
    seed = seed * 1664525u + 1013904223u;
    x[i] = static_cast<float>((seed >> 8) / double(1 << 24) - 0.5) * 0.3f;
  }
  for (size_t i = 3200; i < 4800; ++i) x[i] = 0;
  const auto voiced = Voicing(x, 145.45);
  // The probes sit mid-section, so window plus lag stays inside one kind of signal.
  EXPECT_TRUE(voiced[800]);
  EXPECT_FALSE(voiced[2400]);
  EXPECT_FALSE(voiced[4000]);
}

TEST(SignalAnalysis, MarksFormAGridAtThePeriod) {
  const auto x = PulseTrain(145.45, 4000);
  const std::vector<bool> voiced(x.size(), true);
  const auto marks = PitchMarks(x, voiced, 145.45);
  ASSERT_GT(marks.size(), 20u);
  for (size_t i = 1; i < marks.size(); ++i) EXPECT_NEAR(marks[i] - marks[i - 1], 145.45, 1e-6);
  // The marks sit at the start of each pulse, where its energy is.
  for (double m : marks) {
    // The added periods keep fmod's argument positive; a mark just before a pulse wraps to an
    // offset near 145.
    const double offset = std::fmod(m - 10 + 100 * 145.45, 145.45);
    EXPECT_TRUE(offset < 30 || offset > 135) << m;
  }
}

}  // namespace
}  // namespace zb::voices
