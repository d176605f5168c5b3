/*
 * Reduces sampled sound to pitch, level and spectrum figures, with no state kept between calls.
 * The stretch measures share one route: each stretch is cut to its middle half in samples, power
 * is summed over all of them, and only the total becomes decibels. Pitch tracking correlates a
 * low-passed copy with itself at shifted lags. Band levels of two frames are made separately and
 * then compared by their mean difference, and a quantile can sum up a list of such figures.
 */
#include "voices/measure/voice_measures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "voices/builder/signal_analysis.h"

namespace zb::voices {
namespace {

// Normalised by both energies, so loudness cancels out and the result lies within -1 to 1. The
// caller must keep from + length + lag within x, as nothing is checked here.
double Correlation(std::span<const float> x, long from, long length, long lag) {
  double xy = 0, xx = 0, yy = 0;
  for (long i = from; i < from + length; ++i) {
    xy += double(x[i]) * x[i + lag];
    xx += double(x[i]) * x[i];
    yy += double(x[i + lag]) * x[i + lag];
  }
  return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
}

// The sample range [begin, end) of a stretch's middle half, within x.
std::pair<size_t, size_t> MiddleHalf(size_t size, int rate, const Stretch& s) {
  // At 16000 Hz a stretch from 0 lasting 100 ms gives samples 400 to 1200.
  const double from = (s.start_ms + s.duration_ms / 4) * rate / 1000.0;
  const double to = (s.start_ms + 3 * s.duration_ms / 4) * rate / 1000.0;
  const auto clip = [&](double v) {
    // Clamping comes before the cast because a negative double has no valid size_t value. A
    // stretch past the end collapses to an empty range.
    return static_cast<size_t>(std::clamp(v, 0.0, static_cast<double>(size)));
  };
  return {clip(std::round(from)), clip(std::round(to))};
}

double Decibels(double power) {
  return power > 0 ? 10 * std::log10(power) : kNoLevel;
}

}  // namespace

double StretchLevel(std::span<const float> x, int rate, const std::vector<Stretch>& stretches) {
  double sum = 0;
  size_t n = 0;
  for (const Stretch& s : stretches) {
    const auto [begin, end] = MiddleHalf(x.size(), rate, s);
    for (size_t i = begin; i < end; ++i) sum += double(x[i]) * x[i];
    // Samples are pooled, so longer stretches weigh more than short ones.
    n += end - begin;
  }
  return n > 0 ? Decibels(sum / static_cast<double>(n)) : kNoLevel;
}

double BandShare(std::span<const float> x, int rate, const std::vector<Stretch>& stretches,
                 double lo_hz, double hi_hz) {
  constexpr size_t kFrame = 512;
  // Also keeps x.size() - kFrame below from wrapping around.
  if (x.size() < kFrame) return kNoLevel;
  std::vector<double> window(kFrame), cosine(kFrame), sine(kFrame);
  for (size_t k = 0; k < kFrame; ++k) {
    const double angle = 2 * std::numbers::pi * static_cast<double>(k) / kFrame;
    window[k] = 0.5 - 0.5 * std::cos(angle);
    cosine[k] = std::cos(angle);
    sine[k] = std::sin(angle);
  }
  double band = 0, whole = 0;
  const auto add_frame = [&](size_t from) {
    // Bins 1 .. N/2 - 1 by a direct transform: few frames, no library.
    for (size_t bin = 1; bin < kFrame / 2; ++bin) {
      double re = 0, im = 0;
      for (size_t k = 0; k < kFrame; ++k) {
        const double v = window[k] * x[from + k];
        // The angle repeats every kFrame steps, so one period of the table serves every bin.
        re += v * cosine[bin * k % kFrame];
        im -= v * sine[bin * k % kFrame];
      }
      const double power = re * re + im * im;
      const double hz = static_cast<double>(bin) * rate / kFrame;
      whole += power;
      // The upper edge is excluded, so adjoining bands never count a bin twice.
      if (hz >= lo_hz && hz < hi_hz) band += power;
    }
  };
  for (const Stretch& s : stretches) {
    const auto [begin, end] = MiddleHalf(x.size(), rate, s);
    if (end <= begin) continue;
    if (end - begin < kFrame) {
      const size_t centre = (begin + end) / 2;
      // The frame is shifted to stay inside x: the test stops the unsigned subtraction wrapping,
      // and the minimum holds the end.
      add_frame(std::min(centre > kFrame / 2 ? centre - kFrame / 2 : 0, x.size() - kFrame));
      continue;
    }
    for (size_t from = begin; from + kFrame <= end; from += kFrame / 2) add_frame(from);
  }
  return whole > 0 && band > 0 ? Decibels(band / whole) : kNoLevel;
}

std::vector<double> TrackF0(std::span<const float> x, int rate, double expected_hz) {
  const std::vector<float> low = LowPass(x, 1.5 * expected_hz, rate);
  const double period = rate / expected_hz;
  const long window = std::lround(2 * period);
  // For 110 Hz at 16000 Hz the period is about 145.5 samples, giving lags 103 to 208.
  const long lo = static_cast<long>(period / 1.4), hi = static_cast<long>(period / 0.7) + 1;
  std::vector<double> f0;
  // The bound covers the furthest sample read, from + window - 1 + hi.
  for (long from = 0; from + window + hi + 1 < static_cast<long>(low.size());
       from += std::lround(period)) {
    double energy = 0;
    for (long i = from; i < from + window; ++i) energy += double(x[i]) * x[i];
    if (10 * std::log10(energy / window + 1e-20) < -40) continue;
    long best = 0;
    double best_r = 0.8;  // voiced frames only
    for (long lag = lo; lag <= hi; ++lag) {
      const double r = Correlation(low, from, window, lag);
      if (r > best_r) best_r = r, best = lag;
    }
    // No lag beat the threshold, or the best sits on the edge of the search, where the true peak
    // may lie outside.
    if (best == 0 || best == lo || best == hi) continue;
    const double a = Correlation(low, from, window, best - 1);
    const double c = Correlation(low, from, window, best + 1);
    const double denom = a - 2 * best_r + c;
    // Refines the lag to the top of a parabola through three points: 0.90, 0.95 and 0.92 move it
    // by +0.125 samples.
    const double lag = best + (denom != 0 ? 0.5 * (a - c) / denom : 0.0);
    f0.push_back(rate / lag);
  }
  return f0;
}

std::vector<double> BandLevels(std::span<const float> x, int rate, long centre, double period) {
  const long half = std::lround(period);
  if (centre - half < 0 || centre + half > static_cast<long>(x.size())) return {};
  std::vector<double> frame;
  double energy = 0;
  for (long i = centre - half; i < centre + half; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(std::numbers::pi * (i - centre + half) / half);
    frame.push_back(x[i] * hann);
    energy += double(x[i]) * x[i];
  }
  if (10 * std::log10(energy / (2 * half) + 1e-20) < -45) return {};
  constexpr int kBands = 16, kBinsPerBand = 5;
  constexpr double kFirstHz = 100, kBinHz = (4000 - kFirstHz) / (kBands * kBinsPerBand);
  std::vector<double> levels;
  for (int band = 0; band < kBands; ++band) {
    double power = 0;
    for (int bin = 0; bin < kBinsPerBand; ++bin) {
      // Frequencies are fixed at bin centres 48.75 Hz apart, whatever the frame length, so bands
      // match between frames of different periods.
      const double hz = kFirstHz + (band * kBinsPerBand + bin + 0.5) * kBinHz;
      double re = 0, im = 0;
      for (size_t n = 0; n < frame.size(); ++n) {
        const double phase = 2 * std::numbers::pi * hz * static_cast<double>(n) / rate;
        re += frame[n] * std::cos(phase);
        im -= frame[n] * std::sin(phase);
      }
      power += re * re + im * im;
    }
    // Power is not divided by frame length, so levels compare directly only between frames of
    // equal period.
    levels.push_back(10 * std::log10(power + 1e-20));
  }
  return levels;
}

double SpectralDistance(const std::vector<double>& a, const std::vector<double>& b) {
  // Zero here means not comparable, so callers must check for empty levels themselves.
  if (a.empty() || a.size() != b.size()) return 0;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
  return sum / static_cast<double>(a.size());
}

double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  // Four values with q 0.5 pick index 2, the upper middle; the minimum keeps q = 1 on the last
  // value.
  const size_t k = std::min(values.size() - 1, static_cast<size_t>(q * values.size()));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(k), values.end());
  return values[k];
}

}  // namespace zb::voices
