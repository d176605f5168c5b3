// Accuracy of the synthesizer on the built pt-br voice: pitch, durations,
// joins, and output that does not depend on how it is read.
#include "phosynth/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <numeric>
#include <string>
#include <vector>

#include "phosynth/database.h"
#include "tests/program_runner.h"

namespace zb::phosynth {
namespace {

std::filesystem::path VoiceFile() {
  return std::filesystem::path(zb::testing::BuildDir()) / "data/qelmar/zuvratts/br4";
}

// Loaded on the first call and shared by the tests. It stays const, and each Synthesizer takes a
// VoiceDatabase by value, so one test cannot change the voice for another.
const VoiceDatabase& Voice() {
  static const VoiceDatabase db = LoadDatabase(VoiceFile());
  return db;
}

// One phoneme of a test utterance. A target is a position in percent of the phoneme's duration and
// a pitch in hertz: {50, 100} on a 200 ms vowel asks for 100 Hz at 100 ms.
struct Pho {
  std::string symbol;
  double ms;
  std::vector<PitchTarget> targets;
};

// Appends to out what is ready, read a buffer at a time until nothing is.
void ReadReady(Synthesizer& synth, std::vector<float>& buffer, std::vector<float>& out) {
  while (size_t n = synth.Read(buffer)) out.insert(out.end(), buffer.begin(), buffer.begin() + n);
}

// Speaks the phonemes and returns all samples. chunk is the read size and must not be 0, as an
// empty buffer makes the first Read end the loop.
std::vector<float> Render(const std::vector<Pho>& phones, size_t chunk = 16000) {
  Synthesizer synth(Voice());
  std::vector<float> out, buffer(chunk);
  for (const auto& p : phones) {
    EXPECT_EQ(synth.AddPhoneme(p.symbol, p.ms, p.targets).problem, Synthesizer::Problem::kNone)
        << p.symbol;
    // Reading after each phoneme, not just at the end, makes output come out while later phonemes
    // are still unknown.
    ReadReady(synth, buffer, out);
  }
  // The last phoneme still waits for a right neighbour, so without the flush its samples would
  // never become ready.
  synth.Flush();
  ReadReady(synth, buffer, out);
  return out;
}

// F0 of x[from, to) by normalised autocorrelation of the low-passed signal,
// in short windows (the voice's formants ring long), median over windows.
double MeasureF0(const std::vector<float>& x, size_t from, size_t to) {
  std::vector<double> low(x.size());
  double y = 0;
  for (size_t i = 0; i < x.size(); ++i) low[i] = y += 0.15 * (x[i] - y);  // about 400 Hz
  // At 16 kHz the window is 30 ms, and lags of 32 to 260 samples cover 500 Hz down to about 62 Hz.
  // A pitch outside that range cannot be found.
  constexpr int kWindow = 480, kMinLag = 32, kMaxLag = 260;
  std::vector<double> found;
  // The highest index read is w + 479 + 261, so the condition keeps each window and its longest
  // lag below to. A range of 740 samples or fewer gives no window and a result of 0; one of 1600
  // gives six.
  for (size_t w = from; w + kWindow + kMaxLag < to; w += 160) {
    // One lag beyond either end of the search range is filled in as well, because the peak tests
    // and the interpolation look at r[lag - 1] and r[lag + 1].
    std::vector<double> r(kMaxLag + 2, 0);
    for (int lag = kMinLag - 1; lag <= kMaxLag + 1; ++lag) {
      double xy = 0, xx = 0, yy = 0;
      for (size_t i = w; i < w + kWindow; ++i) {
        xy += low[i] * low[i + lag];
        xx += low[i] * low[i];
        yy += low[i + lag] * low[i + lag];
      }
      r[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
    }
    int best = kMinLag;
    for (int lag = kMinLag; lag <= kMaxLag; ++lag) {
      if (r[lag] > r[best]) best = lag;
    }
    // The shortest lag nearly as good guards against octave errors.
    for (int lag = kMinLag; lag < best; ++lag) {
      // A wave with a period of 80 samples also matches itself at 160 and 240, and any of these
      // may score highest. The first peak within 90 % of the best wins; requiring a local maximum
      // keeps the rising flank of a peak from being taken for it.
      if (r[lag] > 0.9 * r[best] && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
        best = lag;
        break;
      }
    }
    // A parabola through the best lag and its neighbours places the peak between whole samples.
    // With values 0.8, 1.0 and 0.9 around lag 100, d is -0.3 and the shift +0.17, giving 159.7 Hz
    // instead of 160. Whole lags alone are coarse at high pitch: 72 and 73 are 3 Hz apart.
    const double a = r[best - 1], b = r[best], c = r[best + 1];
    const double d = a - 2 * b + c;
    found.push_back(16000.0 / (best + (d != 0 ? 0.5 * (a - c) / d : 0)));
  }
  if (found.empty()) return 0;
  // The median lets a few windows with a wrong octave pass without moving the result. For an even
  // count it is the upper of the two middle values.
  std::nth_element(found.begin(), found.begin() + found.size() / 2, found.end());
  return found[found.size() / 2];
}

struct PitchCase {
  const char* vowel;
  double hertz;
};

class SynthPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(SynthPitch, VoicedOutputWithinThreePercentOfTarget) {
  const auto& c = GetParam();
  // The targets all ask for the same pitch, so the contour is flat and the measurement has one
  // right answer.
  const auto out = Render({{"_", 60, {}},
                           {"m", 80, {{0, c.hertz}}},
                           {c.vowel, 300, {{50, c.hertz}}},
                           {"l", 80, {}},
                           {c.vowel, 200, {{100, c.hertz}}},
                           {"_", 60, {}}});
  // The middle of the first vowel.
  const size_t from = 16 * (60 + 80 + 40), to = 16 * (60 + 80 + 260);
  // The vowel lasts from 140 to 440 ms; measuring from 180 to 400 ms leaves out 40 ms at each end,
  // where the consonants' influence is strongest.
  const double f0 = MeasureF0(out, from, to);
  std::printf("%s at %.0f Hz: measured %.2f Hz (%+.2f %%)\n", c.vowel, c.hertz, f0,
              100 * (f0 - c.hertz) / c.hertz);
  EXPECT_NEAR(f0, c.hertz, 0.03 * c.hertz) << c.vowel;
}

INSTANTIATE_TEST_SUITE_P(Voice, SynthPitch,
                         ::testing::Values(PitchCase{"a", 110}, PitchCase{"a", 80},
                                           PitchCase{"a", 150}, PitchCase{"a", 220},
                                           PitchCase{"i", 100}, PitchCase{"u", 130},
                                           PitchCase{"E", 180}, PitchCase{"o", 90},
                                           PitchCase{"an", 120}, PitchCase{"e", 200}));

TEST(Synth, PitchIsInterpolatedAcrossPhonemes) {
  // 100 Hz at the middle of the first vowel, 200 Hz at the middle of the
  // third phoneme: the second, halfway in time, is at 150 Hz.
  const auto out = Render({{"_", 50, {}},
                           {"a", 200, {{50, 100}}},
                           {"a", 200, {}},
                           {"a", 200, {{50, 200}}},
                           {"_", 50, {}}});
  // The targets lie at 150 and 550 ms, so 350 ms is halfway. The pitch rises by 0.25 Hz per ms,
  // about 137 to 163 Hz over the measured 100 ms, and the median picks out the centre.
  const size_t middle = 16 * (50 + 200 + 100);
  EXPECT_NEAR(MeasureF0(out, middle - 800, middle + 800), 150, 4.5);
  // Held before the first target and after the last.
  EXPECT_NEAR(MeasureF0(out, 16 * 60, 16 * 150), 100, 3);
  // The last target is at 550 ms and the vowel ends at 650 ms, so this stretch has no later target
  // to move towards.
  EXPECT_NEAR(MeasureF0(out, 16 * 560, 16 * 645), 200, 6);
}

TEST(Synth, OutputLengthIsTheSumOfDurations) {
  // The cases include utterances without any pitch target, durations of zero and durations that
  // are not a whole number of samples.
  const std::vector<std::vector<Pho>> cases = {
      {{"_", 100, {}}},
      {{"a", 1, {}}},
      {{"a", 0, {}}, {"b", 0, {}}},
      {{"_", 50, {}},
       {"k", 72, {{50, 230}}},
       {"a", 145, {{80, 230}}},
       {"z", 145, {}},
       {"@", 145, {{50, 180}}},
       {"_", 50, {}}},
      {{"p", 33.3, {}}, {"a", 66.6, {}}, {"t", 10.05, {}}, {"U", 250.5, {}}},
      {{"s", 400, {{0, 100}, {100, 300}}}, {"tS", 5, {}}, {"i", 900, {}}, {"r2", 20, {}}},
  };
  for (const auto& phones : cases) {
    double ms = 0;
    for (const auto& p : phones) ms += p.ms;
    const auto out = Render(phones);
    // Each phoneme may be off by 1 ms, or 16 samples. The 360.45 ms case is 5767.2 samples, with
    // 64 allowed for its four phonemes.
    EXPECT_NEAR(static_cast<double>(out.size()), ms * 16, 16.0 * phones.size())
        << phones.size() << " phonemes of " << ms << " ms";
  }
}

TEST(Synth, OutputDoesNotDependOnHowItIsRead) {
  const std::vector<Pho> phones = {{"_", 80, {}},         {"v", 70, {{50, 120}}},  {"o", 120, {}},
                                   {"s", 90, {}},         {"e", 160, {{80, 150}}}, {"_", 40, {}},
                                   {"R", 80, {{0, 140}}}, {"a", 200, {}},          {"_", 80, {}}};
  const auto whole = Render(phones, 16000);
  for (size_t chunk : {1u, 7u, 160u, 4096u}) {
    const auto pieces = Render(phones, chunk);
    // The lengths must agree before the comparison below, since std::equal walks the length of
    // pieces and would run past the end of a shorter whole.
    ASSERT_EQ(pieces.size(), whole.size()) << chunk;
    // The samples must be equal bit for bit, so the order in which grains are summed must not
    // depend on how much a Read asks for.
    EXPECT_TRUE(std::equal(pieces.begin(), pieces.end(), whole.begin())) << chunk;
  }
}

TEST(Synth, ResetStartsAfresh) {
  Synthesizer synth(Voice());
  std::vector<float> buffer(16000);
  auto speak = [&] {
    std::vector<float> out;
    for (const char* s : {"_", "s", "a", "f", "a", "_"}) {
      synth.AddPhoneme(s, 150, std::vector<PitchTarget>{{50, 120}});
    }
    synth.Flush();
    ReadReady(synth, buffer, out);
    return out;
  };
  const auto first = speak();
  // This phoneme is never flushed and has another pitch, so anything Reset left behind would alter
  // the second rendering.
  synth.AddPhoneme("a", 300, std::vector<PitchTarget>{{50, 200}});
  synth.Reset();
  // Equality is exact, so Reset must also bring back the start value of the noise used to jitter
  // unvoiced grains.
  EXPECT_EQ(speak(), first);
}

TEST(Synth, NothingIsReadyBeforeThePitchIsKnown) {
  Synthesizer synth(Voice());
  std::vector<float> buffer(16000);
  synth.AddPhoneme("_", 100, {});
  synth.AddPhoneme("a", 100, {});
  // The pause already has its right neighbour, but no target has come yet, so even its samples
  // must wait for a target or a flush.
  EXPECT_EQ(synth.Read(buffer), 0u);
  synth.Flush();
  std::vector<float> out;
  ReadReady(synth, buffer, out);
  EXPECT_EQ(out.size(), 3200u);
}

TEST(Synth, UnknownPhonemeIsSilenceOfItsDuration) {
  Synthesizer synth(Voice());
  std::vector<float> out, buffer(4096);
  synth.AddPhoneme("a", 200, std::vector<PitchTarget>{{0, 120}});
  const auto outcome = synth.AddPhoneme("xyz", 300, {});
  EXPECT_EQ(outcome.problem, Synthesizer::Problem::kUnknownPhoneme);
  synth.AddPhoneme("a", 200, {});
  synth.Flush();
  ReadReady(synth, buffer, out);
  ASSERT_EQ(out.size(), 16u * 700);
  double inside = 0, vowel = 0;
  // The unknown phoneme lasts from 200 to 500 ms. Keeping 50 ms away from both vowels leaves out
  // what their last and first grains spill over.
  for (size_t i = 16 * 250; i < 16 * 450; ++i) inside = std::max(inside, double(std::fabs(out[i])));
  for (size_t i = 16 * 50; i < 16 * 150; ++i) vowel = std::max(vowel, double(std::fabs(out[i])));
  EXPECT_LT(inside, 1.0);
  // The vowel's level shows that the silence is not just an utterance that came out silent as a
  // whole.
  EXPECT_GT(vowel, 1000.0);
}

TEST(Synth, MissingDiphoneIsReportedAndBridged) {
  Synthesizer synth(Voice());
  // The test needs a pair the voice lacks, which Find answers with a negative index. A voice that
  // has l-s stops the test here.
  ASSERT_LT(Voice().Find(Voice().PhonemeIndex("l"), Voice().PhonemeIndex("s")), 0);
  synth.AddPhoneme("l", 100, std::vector<PitchTarget>{{0, 120}});
  // The problem shows up on the second phoneme, as the pair is known only then.
  const auto outcome = synth.AddPhoneme("s", 100, {});
  EXPECT_EQ(outcome.problem, Synthesizer::Problem::kMissingDiphone);
  synth.Flush();
  std::vector<float> buffer(16000), out;
  ReadReady(synth, buffer, out);
  // The full 200 ms come out, so replacing the missing halves does not shorten the utterance.
  EXPECT_EQ(out.size(), 3200u);
}

TEST(Synth, ResetDropsEverything) {
  Synthesizer synth(Voice());
  std::vector<float> buffer(16000);
  synth.AddPhoneme("a", 500, std::vector<PitchTarget>{{0, 120}});
  // The target at the end of this vowel settles the pitch past the first one, whose samples are
  // therefore ready but unread. Reset has to drop these as well as the phoneme still waiting.
  synth.AddPhoneme("a", 500, std::vector<PitchTarget>{{100, 120}});
  synth.Reset();
  // The flush would release any phoneme that had survived the reset.
  synth.Flush();
  EXPECT_EQ(synth.Read(buffer), 0u);
  synth.AddPhoneme("_", 10, {});
  synth.Flush();
  EXPECT_EQ(synth.Read(buffer), 160u);
}

// Distance in dB between the smoothed spectra of x[a, a+n) and x[b, b+n):
// mean absolute difference of the levels of 250 Hz bands from 250 Hz to
// 5 kHz (bands average out the harmonics, leaving the envelope).
double SpectralDistance(const std::vector<float>& x, size_t a, size_t b, size_t n) {
  // Levels of 19 bands, each the summed power at ten frequencies 25 Hz apart. The sums are worked
  // out directly, so the frequencies stay the same whatever n is. The caller must keep at + n
  // within x.
  auto bands = [&](size_t at) {
    std::vector<double> level;
    for (double lo = 250; lo < 5000; lo += 250) {
      double power = 0;
      for (double hz = lo; hz < lo + 250; hz += 25) {
        double re = 0, im = 0;
        for (size_t i = 0; i < n; ++i) {
          // The Hann window fades both ends of the stretch, so that cutting it out does not smear
          // energy across the bands.
          const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / n);
          re += w * x[at + i] * std::cos(2 * std::numbers::pi * hz * i / 16000);
          im += w * x[at + i] * std::sin(2 * std::numbers::pi * hz * i / 16000);
        }
        power += re * re + im * im;
      }
      // The small addend keeps the logarithm finite: a silent band gives -30 dB.
      level.push_back(10 * std::log10(power + 1e-3));
    }
    return level;
  };
  const auto la = bands(a), lb = bands(b);
  double sum = 0;
  for (size_t i = 0; i < la.size(); ++i) sum += std::fabs(la[i] - lb[i]);
  return sum / la.size();
}

TEST(Synth, JoinsAreAsSmoothAsTheInsideOfAUnit) {
  // A vowel between two consonants is made of two units that meet inside
  // it. The spectral change across that join, between the two periods
  // before it and the two after, should be no larger than the change
  // between neighbouring stretches inside one unit.
  const VoiceDatabase& db = Voice();
  const double f0 = db.F0();
  // Two whole pitch periods, so that neighbouring stretches start at about the same phase and
  // differ mainly in their spectrum.
  const size_t n = 2 * static_cast<size_t>(std::lround(16000 / f0));
  double joinSum = 0, insideSum = 0;
  int count = 0;
  for (const char* consonant : {"l", "m", "s", "t", "v", "r", "k", "n", "f", "p"}) {
    for (const char* vowel : {"a", "e", "i", "o", "u", "E", "O", "an"}) {
      const int c = db.PhonemeIndex(consonant), v = db.PhonemeIndex(vowel);
      const int into = db.Find(c, v), outOf = db.Find(v, c);
      // Both units must exist, because their indices are used on db.diphones below.
      ASSERT_GE(into, 0);
      ASSERT_GE(outOf, 0);
      // Both targets are f0, which keeps the pitch flat and n at two periods throughout.
      const auto out = Render({{"_", 60, {}},
                               {consonant, 90, {{0, f0}}},
                               {vowel, 240, {}},
                               {consonant, 90, {}},
                               {"_", 60, {{100, f0}}}});
      // Where the vowel's two halves meet, as the synthesizer shares out
      // its duration.
      const double first = db.diphones[into].end - db.diphones[into].boundary;
      const double second = db.diphones[outOf].boundary - db.diphones[outOf].start;
      const size_t start = 16 * (60 + 90);
      // The vowel is shared out in proportion to the natural lengths of the halves. With halves of
      // 1200 and 800 samples, the first gets 2304 of the 3840, and the join is at 2400 + 2304 =
      // 4704.
      const size_t join = start + std::lround(16 * 240 * first / (first + second));
      // The comparison before the join reads back to join - 2 * n, which must not reach into the
      // consonant.
      ASSERT_GT(join, start + 2 * n);
      ASSERT_LT(join + 2 * n, start + 16 * 240);
      joinSum += SpectralDistance(out, join - n, join, n);
      // A pair of stretches before the join and a pair after it are averaged, so each syllable
      // adds one value here as it does to joinSum.
      insideSum += (SpectralDistance(out, join - 2 * n, join - n, n) +
                    SpectralDistance(out, join + n, join + 2 * n, n)) /
                   2;
      ++count;
    }
  }
  const double joinMean = joinSum / count, insideMean = insideSum / count;
  std::printf("spectral change: %.2f dB across joins, %.2f dB inside units\n", joinMean,
              insideMean);
  // Only the means over all syllables are compared, so one rough join does not fail the test. With
  // 2 dB inside units, up to 3.5 dB is allowed across joins.
  EXPECT_LT(joinMean, 1.5 * insideMean + 0.5);
}

}  // namespace
}  // namespace zb::phosynth
