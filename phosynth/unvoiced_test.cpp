// Unvoiced sound through the synthesizer keeps its level at every stretch:
// a made-up voice whose only sound is white noise, spoken shorter, as long
// as recorded and longer.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "phosynth/database.h"
#include "phosynth/psola.h"
#include "phosynth/synth.h"

namespace zb::phosynth {
namespace {

constexpr double kPeriod = 16000.0 / 110;
constexpr uint32_t kHalfUnit = 2400;  // 150 ms of each phone in a unit

// Phonemes "_" and "s"; the units _-s and s-_ hold white noise without
// pitch marks (all unvoiced), each phone 150 ms.
VoiceDatabase NoiseVoice(double rms) {
  VoiceDatabase db;
  db.period = static_cast<float>(kPeriod);
  db.phonemes = {"_", "s"};
  std::mt19937 random(7);
  std::normal_distribution<double> normal(0, rms);
  std::vector<int16_t> samples;
  const uint32_t margin = 400;
  for (uint16_t unit = 0; unit < 2; ++unit) {
    Diphone d;
    d.left = unit == 0 ? 0 : 1;
    d.right = unit == 0 ? 1 : 0;
    d.offset = static_cast<uint32_t>(samples.size());
    d.size = 2 * kHalfUnit + 2 * margin;
    d.start = margin;
    d.boundary = margin + kHalfUnit;
    d.end = margin + 2 * kHalfUnit;
    d.fixedFrom = d.boundary;
    for (uint32_t i = 0; i < d.size; ++i) {
      samples.push_back(static_cast<int16_t>(std::lround(normal(random))));
    }
    db.diphones.push_back(d);
  }
  db.samples.assign(std::move(samples));
  db.Index();
  return db;
}

// Decibels of the middle half of an "s" of ms milliseconds.
double NoiseLevel(const VoiceDatabase& db, double ms) {
  Synthesizer synth(db);
  synth.AddPhoneme("_", 50, {});
  synth.AddPhoneme("s", ms, {});
  synth.AddPhoneme("_", 50, {});
  synth.Flush();
  std::vector<float> out, buffer(4096);
  while (size_t n = synth.Read(buffer)) out.insert(out.end(), buffer.begin(), buffer.begin() + n);
  const auto s_start = static_cast<size_t>(50 * 16);
  const auto s_length = static_cast<size_t>(ms * 16);
  double sum = 0;
  const size_t from = s_start + s_length / 4, to = s_start + 3 * s_length / 4;
  for (size_t i = from; i < to; ++i) sum += double{out[i]} * out[i];
  return 10 * std::log10(sum / static_cast<double>(to - from));
}

TEST(UnvoicedGrains, NoiseKeepsItsLevelAtEveryStretch) {
  const double rms = 3000;
  const VoiceDatabase db = NoiseVoice(rms);
  const double recorded = 20 * std::log10(rms);
  // The phone as recorded is 300 ms (the halves of both units).
  for (const double stretch : {0.8, 0.9, 1.0, 1.1, 1.2}) {
    EXPECT_NEAR(NoiseLevel(db, 300 * stretch), recorded, 0.5) << stretch;
  }
}

TEST(UnvoicedGrains, TheGainIsAHalfInPhaseAndKeepsThePowerOtherwise) {
  const GrainWindow window(static_cast<int>(std::lround(kPeriod)));
  const double hop = kPeriod / 2;
  EXPECT_NEAR(UnvoicedGain(window, hop, std::array<double, 4>{1, 1, 1, 1}), 0.5, 0.005);
  // Uncorrelated grains: the windows' squares sum to 1.5.
  EXPECT_NEAR(UnvoicedGain(window, hop, std::array<double, 4>{1, 0, 0, 0}), 1 / std::sqrt(1.5),
              0.005);
  // Grains that would cancel are made up for only so far.
  EXPECT_LT(UnvoicedGain(window, hop, std::array<double, 4>{1, -1, -1, -1}), 2.0f);
}

TEST(UnvoicedGrains, SourceCorrelationOfNoiseAndOfASlowWave) {
  std::mt19937 random(3);
  std::normal_distribution<double> normal(0, 1000);
  std::vector<int16_t> noise(4000), slow(4000);
  for (size_t i = 0; i < noise.size(); ++i) {
    noise[i] = static_cast<int16_t>(std::lround(normal(random)));
    slow[i] = static_cast<int16_t>(std::lround(1000 * std::sin(static_cast<double>(i) / 200)));
  }
  EXPECT_EQ(SourceCorrelation(noise, 2000, 145, 0), 1.0);
  EXPECT_NEAR(SourceCorrelation(noise, 2000, 145, 18), 0, 0.2);
  EXPECT_GT(SourceCorrelation(slow, 2000, 145, 2), 0.99);
  EXPECT_EQ(SourceCorrelation(std::vector<int16_t>(400, 0), 200, 145, 5), 1.0);
}

}  // namespace
}  // namespace zb::phosynth
