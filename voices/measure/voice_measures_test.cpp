#include "voices/measure/voice_measures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "voices/measure/prosody_measures.h"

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

std::vector<float> Sines(const std::vector<std::pair<double, double>>& hz_and_amplitude, int rate,
                         size_t length) {
  std::vector<float> x(length, 0.0f);
  for (size_t i = 0; i < length; ++i) {
    for (const auto& [hz, a] : hz_and_amplitude)
      x[i] += static_cast<float>(a * std::sin(2 * std::numbers::pi * hz * i / rate));
  }
  return x;
}

TEST(StretchLevel, IsTheMeanPowerOfTheMiddleHalvesOfTheStretches) {
  constexpr int kRate = 16000;
  // 0.1 s of a sine of amplitude 0.5 between two loud clicks at its edges.
  std::vector<float> x = Sines({{1000, 0.5}}, kRate, 1600);
  for (size_t i = 0; i < 200; ++i) x[i] = x[1599 - i] = 1.0f;
  const double sine_db = 20 * std::log10(0.5 / std::sqrt(2.0));
  EXPECT_NEAR(StretchLevel(x, kRate, {{0, 100}}), sine_db, 0.1);
  // Two stretches: a silent one of the same length halves the power.
  x.resize(3200, 0.0f);
  EXPECT_NEAR(StretchLevel(x, kRate, {{0, 100}, {100, 100}}), sine_db - 10 * std::log10(2.0), 0.1);
  EXPECT_EQ(StretchLevel(x, kRate, {{100, 100}}), kNoLevel);  // silence
  EXPECT_EQ(StretchLevel(x, kRate, {{500, 100}}), kNoLevel);  // past the end
  EXPECT_EQ(StretchLevel(x, kRate, {}), kNoLevel);
}

TEST(BandShare, IsThePartOfThePowerInTheBand) {
  constexpr int kRate = 16000;
  struct Case {
    std::vector<std::pair<double, double>> sines;
    double share_db;
  };
  const Case cases[] = {
      {{{5600, 0.3}}, 0},                   // all of it
      {{{5600, 0.3}, {1000, 0.3}}, -3.01},  // half of it
      {{{5600, 0.1}, {1000, 0.3}}, -10.0},  // a tenth
  };
  for (const Case& c : cases) {
    const auto x = Sines(c.sines, kRate, 8000);
    EXPECT_NEAR(BandShare(x, kRate, {{0, 500}}, 5000, 6300), c.share_db, 0.2) << c.share_db;
  }
  // Sound on both sides of the band leaves it nearly empty.
  EXPECT_LT(
      BandShare(Sines({{1000, 0.3}, {7000, 0.3}}, kRate, 8000), kRate, {{0, 500}}, 5000, 6300),
      -50);
  // A stretch shorter than a frame is measured on one frame around it.
  const auto x = Sines({{5600, 0.3}}, kRate, 8000);
  EXPECT_NEAR(BandShare(x, kRate, {{200, 10}}, 5000, 6300), 0, 0.1);
  EXPECT_EQ(BandShare(std::vector<float>(8000, 0.0f), kRate, {{0, 500}}, 5000, 6300), kNoLevel);
  EXPECT_EQ(BandShare(x, kRate, {}, 5000, 6300), kNoLevel);
}

}  // namespace
}  // namespace zb::voices

namespace zb::voices::prosody {
namespace {

// "O bolo." as the engine's phoneme lines: a target at the start, one on
// the stress and one at the end of each word.
const std::vector<std::string> kBolo = {";",
                                        "_ 100",
                                        "",
                                        ";O",
                                        "u 100 50 120",
                                        "",
                                        ";bolo",
                                        "b 100 50 110",
                                        "o 200 80 100",
                                        "l 100",
                                        "U 100 50 80",
                                        "",
                                        ";.",
                                        "_ 500",
                                        ";",
                                        "_ 100",
                                        ""};

TEST(ProsodyMeasures, ReadsPhonesTimesAndTargetsFromPhonemeLines) {
  const Utterance u = ReadPhoLines(kBolo, 0.5);
  ASSERT_EQ(u.phones.size(), 8u);
  EXPECT_EQ(u.phones[1].symbol, "u");
  EXPECT_DOUBLE_EQ(u.phones[1].start_ms, 50);
  EXPECT_DOUBLE_EQ(u.phones[3].duration_ms, 100);
  EXPECT_TRUE(u.phones[3].stressed);
  EXPECT_FALSE(u.phones[2].stressed);
  EXPECT_EQ(u.phones[1].word, 0);
  EXPECT_EQ(u.phones[3].word, 1);
  EXPECT_EQ(u.phones[0].word, -1);
  ASSERT_EQ(u.pitch.size(), 4u);
  EXPECT_DOUBLE_EQ(u.pitch[2].ms, 100 + 50 + 80);  // 80 % into the o
  EXPECT_DOUBLE_EQ(u.pitch[2].hz, 100);
  // The phrase ends on the U before the full stop.
  ASSERT_EQ(u.phrase_ends.size(), 1u);
  EXPECT_EQ(u.phones[u.phrase_ends[0]].symbol, "U");
}

TEST(ProsodyMeasures, DeclinationIsTheSlopeOfTheLeastSquaresLineInSemitones) {
  // One semitone down every half second.
  std::vector<PitchPoint> line;
  for (int i = 0; i < 5; ++i) line.push_back({500.0 * i, 200.0 * std::pow(2.0, -i / 12.0)});
  EXPECT_NEAR(Declination(line), -2.0, 1e-9);
  EXPECT_EQ(Declination(std::span(line).first(1)), 0);
}

TEST(ProsodyMeasures, TheFallOverTheLastSyllableFollowsTheLinesBetweenTargets) {
  const SentenceFigures f = MeasureSentence(ReadPhoLines(kBolo, 1.0));
  // The last syllable "l U" starts 40 ms after the stress target (100 Hz at
  // 460 ms), on the way to the last one (80 Hz at 650 ms), and ends on it.
  ASSERT_TRUE(f.has_fall);
  EXPECT_NEAR(f.final_fall, Semitones(100 - 20 * 40 / 190.0) - Semitones(80), 1e-9);
  EXPECT_LT(f.declination, 0);
  EXPECT_GT(f.end_below_mean, 0);
}

TEST(ProsodyMeasures, PhraseFinalSyllablesAreComparedWithTheSameSyllablesElsewhere) {
  // "lo" inside the phrase at 100 + 100 ms, at its end at 150 + 150.
  const std::vector<std::string> lines = {
      ";lolo", "l 100", "U 100", "l 100", "U 100", "",      ";la", "l 100", "a 100 80 100",
      "",      ";,",    "_ 300", ";lo",   "l 150", "U 150", "",    ";.",    "_ 500"};
  size_t compared = 0;
  EXPECT_NEAR(FinalLengthening({ReadPhoLines(lines, 1.0)}, &compared), 1.5, 1e-9);
  // The stressed "la" before the comma has no twin elsewhere.
  EXPECT_EQ(compared, 1u);
}

TEST(ProsodyMeasures, TheSpreadOfTargetsCountsValuesAndTheTwoCommonest) {
  Utterance u;
  for (double hz : {100.0, 100.0, 100.0, 110.0, 110.0, 120.0, 130.0, 100.4})
    u.pitch.push_back({0, hz});
  const TargetSpread t = SpreadOfTargets({u});
  EXPECT_EQ(t.count, 8u);
  EXPECT_EQ(t.distinct, 4u);
  EXPECT_DOUBLE_EQ(t.top_two_share, 6.0 / 8.0);
}

TEST(ProsodyMeasures, ThePitchTrackFollowsAVoiceWhosePitchFalls) {
  // A voiced sound falling from 150 to 90 Hz over one second.
  constexpr int kRate = 16000;
  std::vector<float> x(kRate, 0.0f);
  double phase = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double hz = 150 - 60.0 * static_cast<double>(i) / kRate;
    phase += hz / kRate;
    const double t = phase - std::floor(phase);
    x[i] = static_cast<float>(0.3 * std::exp(-t * 8) * std::cos(2 * std::numbers::pi * 5 * t));
  }
  const std::vector<PitchPoint> track = TrackPitch(x, kRate);
  ASSERT_GT(track.size(), 150u);
  for (const PitchPoint& p : track) EXPECT_NEAR(p.hz, 150 - 60.0 * p.ms / 1000.0, 4) << p.ms;
  EXPECT_NEAR(Declination(track), 12 * std::log2(90.0 / 150.0), 0.3);
}

}  // namespace
}  // namespace zb::voices::prosody
