#include "voices/builder/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace zb::voices {
namespace {

constexpr int kHalfTaps = 24;

double Tap(double t, double cutoff) {
  const double arg = 2 * cutoff * t;
  const double sinc = arg == 0 ? 1.0 : std::sin(std::numbers::pi * arg) / (std::numbers::pi * arg);
  const double u = (t + kHalfTaps) / (2.0 * kHalfTaps);  // 0..1 across the window
  const double window =
      0.42 - 0.5 * std::cos(2 * std::numbers::pi * u) + 0.08 * std::cos(4 * std::numbers::pi * u);
  return 2 * cutoff * sinc * window;
}

}  // namespace

std::vector<float> ResampleByStep(std::span<const float> in, double step) {
  std::vector<float> out;
  if (in.empty() || step <= 0) return out;
  // Cut-off at 96 % of the output's Nyquist frequency, relative to the input rate.
  const double cutoff = 0.96 / step;
  const size_t count = static_cast<size_t>(static_cast<double>(in.size()) / step);
  out.reserve(count);
  for (size_t n = 0; n < count; ++n) {
    const double t = static_cast<double>(n) * step;
    const long centre = static_cast<long>(t);
    double sum = 0;
    for (long k = centre - kHalfTaps + 1; k <= centre + kHalfTaps; ++k) {
      if (k < 0 || k >= static_cast<long>(in.size())) continue;
      const double x = t - static_cast<double>(k);
      const double arg = std::numbers::pi * cutoff * x;
      const double sinc = x == 0 ? 1.0 : std::sin(arg) / arg;
      // Blackman window over the filter's width.
      const double w = 0.42 + 0.5 * std::cos(std::numbers::pi * x / kHalfTaps) +
                       0.08 * std::cos(2 * std::numbers::pi * x / kHalfTaps);
      sum += in[static_cast<size_t>(k)] * cutoff * sinc * std::max(w, 0.0);
    }
    out.push_back(static_cast<float>(sum));
  }
  return out;
}

std::vector<float> ResampleRates(std::span<const float> in, int in_rate, int out_rate) {
  if (in.empty() || in_rate == out_rate) return {in.begin(), in.end()};
  // Output sample j lies at input position j * in_rate / out_rate; its
  // fractional part takes out_rate / gcd values, so the taps of each phase
  // are computed once.
  const int g = std::gcd(in_rate, out_rate);
  const long phases = out_rate / g, stride = in_rate / g;
  // Cut-off in cycles per input sample: 95 % of the lower Nyquist frequency.
  const double cutoff = 0.95 * 0.5 * std::min(1.0, double(out_rate) / in_rate);
  std::vector<double> taps(phases * 2 * kHalfTaps);
  for (long p = 0; p < phases; ++p) {
    const double frac = double(p * stride % phases) / phases;
    for (int k = 0; k < 2 * kHalfTaps; ++k) {
      taps[p * 2 * kHalfTaps + k] = Tap(frac + kHalfTaps - 1 - k, cutoff);
    }
  }
  const size_t out_count = (in.size() - 1) * phases / stride + 1;
  std::vector<float> out(out_count);
  for (size_t j = 0; j < out_count; ++j) {
    const long centre = static_cast<long>(j * stride / phases);
    const double* t = &taps[(j % phases) * 2 * kHalfTaps];
    double sum = 0;
    for (int k = 0; k < 2 * kHalfTaps; ++k) {
      const long i = centre - kHalfTaps + 1 + k;
      if (i >= 0 && i < static_cast<long>(in.size())) sum += in[i] * t[k];
    }
    out[j] = static_cast<float>(sum);
  }
  return out;
}

}  // namespace zb::voices
