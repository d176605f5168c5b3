#include "voices/builder/sound_shaping.h"

#include <gtest/gtest.h>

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
  EXPECT_FLOAT_EQ(s[0], 0.2f);
  EXPECT_FLOAT_EQ(s[3], 0.8f);
  EXPECT_FLOAT_EQ(s[4], 1.0f);
  EXPECT_FLOAT_EQ(s[9], 0.2f);
}

TEST(SoundShaping, EightBitSamplesAreUnsignedAround128) {
  const std::vector<float> s = {0, 1, -1, 0.5f, 3, -3};
  EXPECT_EQ(ToUnsigned8(s, 1.0), (std::vector<uint8_t>{128, 255, 1, 192, 255, 1}));
  EXPECT_EQ(ToUnsigned8(s, 0.5), (std::vector<uint8_t>{128, 192, 65, 160, 255, 1}));
}

}  // namespace
}  // namespace zb::voices
