#include "voices/phonemes/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace zb::voicebuild {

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

std::vector<float> Resample(std::span<const float> in, int inRate, int outRate) {
  if (in.empty() || inRate == outRate) return {in.begin(), in.end()};
  // Output sample j lies at input position j * inRate / outRate; its
  // fractional part takes outRate / gcd values, so the taps of each phase
  // are computed once.
  const int g = std::gcd(inRate, outRate);
  const long phases = outRate / g, stride = inRate / g;
  // Cut-off in cycles per input sample: 95 % of the lower Nyquist frequency.
  const double cutoff = 0.95 * 0.5 * std::min(1.0, double(outRate) / inRate);
  std::vector<double> taps(phases * 2 * kHalfTaps);
  for (long p = 0; p < phases; ++p) {
    const double frac = double(p * stride % phases) / phases;
    for (int k = 0; k < 2 * kHalfTaps; ++k) {
      taps[p * 2 * kHalfTaps + k] = Tap(frac + kHalfTaps - 1 - k, cutoff);
    }
  }
  const size_t outCount = (in.size() - 1) * phases / stride + 1;
  std::vector<float> out(outCount);
  for (size_t j = 0; j < outCount; ++j) {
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

}  // namespace zb::voicebuild
