/*
 * Feeds the signal steps with artificial sounds whose results can be worked out by hand: sines, a
 * train of decaying pulses and short sample lists. Sine makes the 16-bit input, and ZeroCrossings
 * reads the frequency back from the resampled output. The tests share no data.
 */
#include "voices/builder/sound_shaping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace zb::voices {
namespace {

std::vector<int16_t> Sine(double hz, int rate, size_t count, double amplitude = 16000) {
  std::vector<int16_t> s(count);
  for (size_t i = 0; i < count; ++i) {
    s[i] = static_cast<int16_t>(
        std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate)));
  }
  return s;
}

int ZeroCrossings(const std::vector<float>& s) {
  int n = 0;
  for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

TEST(SoundShaping, ResamplingKeepsSpeechBandAndRemovesWhatCannotBeStored) {
  // Half the rate: a 1 kHz tone keeps its level and frequency.
  const auto low = Resample(Sine(1000, 22050, 22050), 2.0);
  ASSERT_NEAR(static_cast<double>(low.size()), 11025, 1);
  // Leaves out both ends, where the filter reaches past the input and the level is not exact.
  const std::span<const float> middle(low.data() + 1000, 9000);
  EXPECT_NEAR(Peak(middle), 16000.0 / 32768, 0.02);
  // One second of 1000 Hz crosses zero twice in each cycle, hence 2000.
  EXPECT_NEAR(ZeroCrossings(low), 2000, 4);
  // A tone above the new Nyquist frequency (5512 Hz) would alias: it is gone.
  const auto high = Resample(Sine(8000, 22050, 22050), 2.0);
  // Without the low-pass, 8000 Hz would fold down to 11025 - 8000 = 3025 Hz at full level.
  EXPECT_LT(Peak(std::span<const float>(high.data() + 1000, 9000)), 0.01);
}

TEST(SoundShaping, MeasuresThePitchPeriodToAFraction) {
  // The true periods are about 200.45 and 179.27 samples, so a whole-number lag would miss the
  // tolerance of 0.05.
  EXPECT_NEAR(MeasurePeriod(Sine(110, 22050, 22050), 200), 22050.0 / 110, 0.05);
  EXPECT_NEAR(MeasurePeriod(Sine(123, 22050, 22050), 180), 22050.0 / 123, 0.05);
  EXPECT_EQ(MeasurePeriod(std::vector<int16_t>(22050, 0), 200), 0);
}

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

TEST(SoundShaping, EightBitSamplesAreUnsignedAround128) {
  const std::vector<float> s = {0, 1, -1, 0.5f, 3, -3};
  EXPECT_EQ(ToUnsigned8(s, 1.0), (std::vector<uint8_t>{128, 255, 1, 192, 255, 1}));
  // Gain comes before clipping, yet 3 * 0.5 is still too loud and ends at 255. -1 gives 64.5,
  // which rounds to 65.
  EXPECT_EQ(ToUnsigned8(s, 0.5), (std::vector<uint8_t>{128, 192, 65, 160, 255, 1}));
}

}  // namespace
}  // namespace zb::voices
