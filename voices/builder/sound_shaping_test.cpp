#include "voices/builder/sound_shaping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace zb::voices {
namespace {

TEST(SoundShaping, SoundExtentFindsTheFirstAndLastAudibleSample) {
  struct Case {
    std::vector<float> sound;
    size_t begin, end;
  };
  const Case cases[] = {
      {{0, 0.001f, 0.5f, 0, -0.3f, 0.002f, 0}, 2, 5},
      {{0.5f}, 0, 1},
      {{-0.02f, 0, 0}, 0, 1},
  };
  // In the first case the zero between 0.5 and -0.3 stays inside the extent: only the edges are
  // trimmed, by magnitude.
  for (const Case& c : cases) {
    const Extent e = SoundExtent(c.sound, 0.01f);
    EXPECT_EQ(e.begin, c.begin);
    EXPECT_EQ(e.end, c.end);
  }
  EXPECT_TRUE(SoundExtent(std::vector<float>{0, 0.005f, -0.005f}, 0.01f).empty());
}

TEST(SoundShaping, UnitEndsOnTheQuietPhaseOfThePeriod) {
  // A pulse at phase 10 of every 100 samples, decaying: the quietest stretch
  // lies just before the next pulse.
  std::vector<float> s(2000);
  for (size_t i = 0; i < s.size(); ++i) {
    const size_t phase = (i + 100 - 10) % 100;
    s[i] = std::exp(-static_cast<float>(phase) / 10.0f);
  }
  // All three ends give 1907: the last kept sample, 1906, has phase 6, whose smoothing window of
  // phases 3 to 9 stops just before the pulse at 10. An end already there does not move.
  for (size_t end : {1999u, 1950u, 1907u}) {
    const size_t cut = QuietPhaseEnd(s, 0, end, 100);
    EXPECT_LE(cut, end);
    EXPECT_GT(cut + 100, end);
    EXPECT_EQ((cut - 1) % 100, 6u) << end;
  }
  // Too short to have a period: left alone.
  EXPECT_EQ(QuietPhaseEnd(s, 0, 250, 100), 250u);
}

TEST(SoundShaping, FadesRampTheEdges) {
  std::vector<float> s(10, 1.0f);
  FadeIn(s, 4);
  FadeOut(s, 4);
  // Four samples are ramped at each side, in steps of one fifth; samples 4 and 5 stay untouched.
  EXPECT_FLOAT_EQ(s[0], 0.2f);
  EXPECT_FLOAT_EQ(s[3], 0.8f);
  EXPECT_FLOAT_EQ(s[4], 1.0f);
  EXPECT_FLOAT_EQ(s[9], 0.2f);
}

// A burst that stops dead, a silent gap, then a vowel that starts at full
// level, as espeak-ng says a stop before its vowel.
std::vector<float> BurstGapVowel(size_t burst, size_t gap, size_t vowel) {
  std::vector<float> s;
  for (size_t i = 0; i < burst; ++i) s.push_back(i % 2 ? 0.3f : -0.3f);
  s.insert(s.end(), gap, 0.0f);
  for (size_t i = 0; i < vowel; ++i) s.push_back(0.5f);
  return s;
}

TEST(SoundShaping, GapsInsideASoundAreFadedIntoAndOutOf) {
  struct Case {
    size_t burst, gap, vowel;
    size_t gaps;  // how many are faded
  };
  const Case cases[] = {
      {100, 40, 100, 1},
      {100, 22, 100, 1},  // just long enough
      {100, 21, 100, 0},  // too short: a pause between samples, left alone
      {10, 40, 100, 1},   // a burst shorter than the fade
  };
  for (const Case& c : cases) {
    std::vector<float> s = BurstGapVowel(c.burst, c.gap, c.vowel);
    const std::vector<float> before = s;
    EXPECT_EQ(FadeIntoGaps(s, 0.0025f, 22, 33, 22), c.gaps) << c.gap;
    ASSERT_EQ(s.size(), before.size());
    const size_t vowel = c.burst + c.gap;
    if (c.gaps == 0) {
      EXPECT_EQ(s, before);
      continue;
    }
    // The steps into and out of the gap are a ramp's, not the sound's (the
    // ramp as long as the burst when the burst is shorter).
    EXPECT_LT(std::fabs(s[c.burst - 1]), 0.3f / std::min<size_t>(c.burst, 30)) << c.burst;
    EXPECT_LT(std::fabs(s[vowel]), 0.5f / 20);
    // Only the ramps change.
    const size_t out_from = c.burst > 33 ? c.burst - 33 : 0;
    for (size_t i = 0; i < s.size(); ++i) {
      if ((i >= out_from && i < c.burst) || (i >= vowel && i < vowel + 22)) {
        EXPECT_LE(std::fabs(s[i]), std::fabs(before[i])) << i;
      } else {
        EXPECT_EQ(s[i], before[i]) << i;
      }
    }
  }
}

TEST(SoundShaping, SilenceAtTheEdgesIsNoGap) {
  std::vector<float> s(40, 0.0f);
  s.insert(s.end(), 50, 0.4f);
  s.insert(s.end(), 40, 0.0f);
  const std::vector<float> before = s;
  EXPECT_EQ(FadeIntoGaps(s, 0.0025f, 22, 33, 22), 0u);
  EXPECT_EQ(s, before);
  std::vector<float> silent(100, 0.0f);
  EXPECT_EQ(FadeIntoGaps(silent, 0.0025f, 22, 33, 22), 0u);
  std::vector<float> none;
  EXPECT_EQ(FadeIntoGaps(none, 0.0025f, 22, 33, 22), 0u);
}

TEST(SoundShaping, EightBitSamplesAreUnsignedAround128) {
  const std::vector<float> s = {0, 1, -1, 0.5f, 3, -3};
  EXPECT_EQ(ToUnsigned8(s, 1.0), (std::vector<uint8_t>{128, 255, 1, 192, 255, 1}));
  // Gain comes before clipping, yet 3 * 0.5 is still too loud and ends at 255. -1 gives 64.5,
  // which rounds to 65.
  EXPECT_EQ(ToUnsigned8(s, 0.5), (std::vector<uint8_t>{128, 192, 65, 160, 255, 1}));
}

}  // namespace
}  // namespace zb::voices
