/*
 * Provides the separate steps that shape a rendering, none of which calls another or keeps state.
 * MeasurePeriod and Resample take the 16-bit samples; the other functions work on float samples
 * such as Resample returns. The fades change the sound in place, the rest leave their input alone.
 */
#include "voices/builder/sound_shaping.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zb::voices {

double MeasurePeriod(std::span<const int16_t> samples, double expected_period) {
  // Correlate a long stretch from the middle of the sound with itself.
  const size_t n = samples.size();
  const int lo = static_cast<int>(expected_period * 0.8);
  const int hi = static_cast<int>(expected_period * 1.25) + 1;
  // An expected period of 200 gives lags 160 to 251 and needs at least 1506 samples. A lowest lag
  // of 2 keeps best - 1 above zero further down.
  if (lo < 2 || n < static_cast<size_t>(hi) * 6) return 0;
  const size_t from = n / 4;
  // Leaving out hi samples keeps the shifted reads inside the sound, even for the lag hi + 1 that
  // the parabola may ask for.
  const size_t length = n / 2 - static_cast<size_t>(hi);
  auto correlation = [&](int lag) {
    double sum = 0, e1 = 0, e2 = 0;
    for (size_t i = from; i < from + length; ++i) {
      const double a = samples[i], b = samples[i + static_cast<size_t>(lag)];
      sum += a * b;
      e1 += a * a;
      e2 += b * b;
    }
    // Dividing by both energies makes the result independent of loudness; silence gives 0 instead
    // of a division by zero.
    return (e1 > 0 && e2 > 0) ? sum / std::sqrt(e1 * e2) : 0.0;
  };
  int best = 0;
  // A lag must correlate better than 0.5 to count as a period at all. On a tie the shorter lag
  // stays.
  double best_r = 0.5;
  for (int lag = lo; lag <= hi; ++lag) {
    const double r = correlation(lag);
    if (r > best_r) best_r = r, best = lag;
  }
  if (best == 0) return 0;
  // A parabola through the peak and its neighbours gives the fraction.
  const double r0 = correlation(best - 1), r1 = best_r, r2 = correlation(best + 1);
  const double denom = r0 - 2 * r1 + r2;
  // Correlations of 0.8, 0.9 and 0.86 give 0.5 * -0.06 / -0.14, a shift of about 0.21 towards the
  // higher neighbour. The clamp below matters when the best lag lies at the edge of the range and
  // need not be a true peak.
  const double shift = denom != 0 ? 0.5 * (r0 - r2) / denom : 0.0;
  return best + std::clamp(shift, -0.5, 0.5);
}

std::vector<float> Resample(std::span<const int16_t> input, double step) {
  std::vector<float> out;
  if (input.empty() || step <= 0) return out;
  // Cut-off at 96 % of the output's Nyquist frequency, relative to the input rate.
  const double cutoff = 0.96 / step;
  constexpr int kHalfWidth = 24;
  const size_t count = static_cast<size_t>(static_cast<double>(input.size()) / step);
  out.reserve(count);
  for (size_t n = 0; n < count; ++n) {
    const double t = static_cast<double>(n) * step;
    const long centre = static_cast<long>(t);
    double sum = 0;
    // Weighs the 48 input samples around t; those beyond either end count as silence, so the level
    // is off near the edges.
    for (long k = centre - kHalfWidth + 1; k <= centre + kHalfWidth; ++k) {
      if (k < 0 || k >= static_cast<long>(input.size())) continue;
      const double x = t - static_cast<double>(k);
      const double arg = std::numbers::pi * cutoff * x;
      // At x = 0 the quotient would be 0 / 0; its limit is 1.
      const double sinc = x == 0 ? 1.0 : std::sin(arg) / arg;
      // Blackman window over the filter's width.
      const double w = 0.42 + 0.5 * std::cos(std::numbers::pi * x / kHalfWidth) +
                       0.08 * std::cos(2 * std::numbers::pi * x / kHalfWidth);
      sum += input[static_cast<size_t>(k)] * cutoff * sinc * std::max(w, 0.0);
    }
    out.push_back(static_cast<float>(sum / 32768.0));
  }
  return out;
}

Extent SoundExtent(std::span<const float> sound, float threshold) {
  Extent e;
  size_t i = 0;
  while (i < sound.size() && std::fabs(sound[i]) <= threshold) ++i;
  if (i == sound.size()) return e;
  size_t j = sound.size();
  while (j > i && std::fabs(sound[j - 1]) <= threshold) --j;
  e.begin = i;
  e.end = j;
  return e;
}

size_t QuietPhaseEnd(std::span<const float> sound, size_t begin, size_t end, int period) {
  const size_t p = static_cast<size_t>(period);
  if (period <= 0 || end > sound.size() || end < begin + 4 * p) return end;
  // Energy of each phase over the last six periods, smoothed over a few samples.
  std::vector<double> energy(p, 0.0);
  const size_t from = end - 6 * p < begin ? begin : end - 6 * p;
  for (size_t i = from; i < end; ++i) energy[(i % p)] += double(sound[i]) * sound[i];
  size_t quiet = 0;
  double least = -1;
  for (size_t phase = 0; phase < p; ++phase) {
    double e = 0;
    // Sums the phases from 3 before to 3 after, wrapping round the period. Adding p first avoids a
    // negative index: with p = 100, phase 0 starts at 97.
    for (size_t k = 0; k < 7; ++k) e += energy[(phase + p + k - 3) % p];
    if (least < 0 || e < least) least = e, quiet = phase;
  }
  // The last position with that phase, taken as the exclusive end.
  size_t last = end - 1;
  while (last > begin && last % p != quiet) --last;
  return last + 1;
}

void FadeIn(std::span<float> sound, size_t n) {
  n = std::min(n, sound.size());
  // For n = 4 the factors are 0.2, 0.4, 0.6 and 0.8, so no sample is silenced completely.
  for (size_t i = 0; i < n; ++i) sound[i] *= static_cast<float>(i + 1) / static_cast<float>(n + 1);
}

void FadeOut(std::span<float> sound, size_t n) {
  n = std::min(n, sound.size());
  const size_t size = sound.size();
  for (size_t i = 0; i < n; ++i) {
    sound[size - 1 - i] *= static_cast<float>(i + 1) / static_cast<float>(n + 1);
  }
}

double Rms(std::span<const float> sound) {
  if (sound.empty()) return 0;
  double sum = 0;
  for (float x : sound) sum += double(x) * x;
  return std::sqrt(sum / static_cast<double>(sound.size()));
}

float Peak(std::span<const float> sound) {
  float peak = 0;
  for (float x : sound) peak = std::max(peak, std::fabs(x));
  return peak;
}

std::vector<uint8_t> ToUnsigned8(std::span<const float> sound, double gain) {
  std::vector<uint8_t> out;
  out.reserve(sound.size());
  for (float x : sound) {
    // 0.5 at gain 1 gives 191.5, rounded to 192. Clamping must come before the cast: 3 gives 509,
    // which would wrap to 253 instead of 255.
    const long v = std::lround(128.0 + x * gain * 127.0);
    out.push_back(static_cast<uint8_t>(std::clamp(v, 1L, 255L)));
  }
  return out;
}

}  // namespace zb::voices
