/*
 * Turns a recording into pitch marks in two stages. Voicing judges short frames by their
 * correlation at a known period and by their level, and PitchMarks then lays one regular grid over
 * each voiced run. The flags hold one entry per sample, and PitchMarks indexes them up to the
 * length of the sound, so both calls must get the same recording. Window sizes and the low-pass
 * rate assume 16 kHz.
 */
#include "voices/builder/signal_analysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zb::voices {
namespace {

double Correlation(std::span<const float> x, long from, long to, int lag) {
  double xy = 0, xx = 0, yy = 0;
  // Pairs reaching outside the sound are dropped, so frames near the end rest on fewer samples;
  // with no pair left the result is 0.
  for (long i = std::max(from, 0L); i < to && i + lag < static_cast<long>(x.size()); ++i) {
    xy += x[i] * x[i + lag];
    xx += x[i] * x[i];
    yy += x[i + lag] * x[i + lag];
  }
  return (xx > 0 && yy > 0) ? xy / std::sqrt(xx * yy) : 0;
}

// Linear interpolation: position 10.25 takes 0.75 of sample 10 and 0.25 of sample 11. Positions
// without a sample on both sides give 0.
double At(std::span<const float> x, double pos) {
  const long i = static_cast<long>(std::floor(pos));
  if (i < 0 || i + 1 >= static_cast<long>(x.size())) return 0;
  const double f = pos - i;
  return x[i] * (1 - f) + x[i + 1] * f;
}

}  // namespace

// Zero-phase second-order low-pass (forward and backward), to keep the
// fundamental and drop the formant ringing.
std::vector<float> LowPass(std::span<const float> x, double cutoff_hz, double rate) {
  const double w = 2 * std::numbers::pi * cutoff_hz / rate;
  // This Q gives a Butterworth response, with no bump at the cut-off. Two passes make the level
  // there 6 dB down, not 3.
  const double q = std::numbers::sqrt2 / 2;
  const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
  const double a0 = 1 + alpha;
  const double b0 = (1 - c) / 2 / a0, b1 = (1 - c) / a0, b2 = b0;
  const double a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
  std::vector<float> y(x.begin(), x.end());
  for (int pass = 0; pass < 2; ++pass) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (auto& v : y) {
      const double in = v;
      const double out = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1, x1 = in, y2 = y1, y1 = out;
      v = static_cast<float>(out);
    }
    // The first reversal makes the second pass run backward, which cancels the delay of the first;
    // the second restores the order.
    std::reverse(y.begin(), y.end());
  }
  return y;
}

double LevelDb(std::span<const float> x, long centre, int window) {
  double sum = 0;
  long n = 0;
  for (long i = centre - window / 2; i < centre + window / 2; ++i) {
    if (i < 0 || i >= static_cast<long>(x.size())) continue;
    sum += x[i] * x[i];
    ++n;
  }
  // The limit is a mean square of 1e-12, which is -120 dB, so the floor joins the scale smoothly
  // and log10 never sees zero.
  if (n == 0 || sum <= 1e-12 * n) return -120;
  return 10 * std::log10(sum / n);
}

std::vector<bool> Voicing(std::span<const float> x, double period) {
  constexpr int kWindow = 160, kHop = 32;
  const int lag = static_cast<int>(std::lround(period));
  std::vector<bool> voiced(x.size(), false);
  for (long centre = 0; centre < static_cast<long>(x.size()); centre += kHop) {
    const long from = centre - kWindow / 2;
    double r = Correlation(x, from, from + kWindow, lag);
    // The period can lie between whole lags: for 145.45 both 145 and 146 are tried, and the better
    // one counts.
    r = std::max(r, Correlation(x, from, from + kWindow, lag + 1));
    const bool v = r > 0.7 && LevelDb(x, centre, kWindow) > -70;
    // Each decision covers 16 samples either side of its centre, so neighbouring hops meet without
    // overlapping.
    for (long i = centre - kHop / 2; i < centre + kHop / 2; ++i) {
      if (i >= 0 && i < static_cast<long>(x.size())) voiced[i] = v;
    }
  }
  return voiced;
}

// The period must be positive, or the loops that step by it would not end.
std::vector<double> PitchMarks(std::span<const float> x, const std::vector<bool>& voiced,
                               double period) {
  const auto low = LowPass(x, 250, 16000);
  std::vector<double> marks;
  long i = 0;
  const long n = static_cast<long>(x.size());
  while (i < n) {
    if (!voiced[i]) {
      ++i;
      continue;
    }
    long j = i;
    while (j < n && voiced[j]) ++j;
    // One phase for the whole voiced run: the grid offset whose points sit
    // highest on the low-passed wave.
    double best_phase = 0, best_sum = -1e30;
    // Quarter-sample steps try 582 phases for a period of 145.45. In a run shorter than the period
    // some phases have no point and sum to 0; if one of them wins, the run gets no mark.
    for (double phase = 0; phase < period; phase += 0.25) {
      double sum = 0;
      for (double p = i + phase; p < j; p += period) sum += At(low, p);
      if (sum > best_sum) best_sum = sum, best_phase = phase;
    }
    for (double p = i + best_phase; p < j; p += period) marks.push_back(p);
    i = j;
  }
  return marks;
}

}  // namespace zb::voices
