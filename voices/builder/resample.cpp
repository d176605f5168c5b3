#include "voices/builder/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zb::voices {

std::vector<float> Resample(std::span<const float> in, double step) {
  if (step == 1) return {in.begin(), in.end()};
  std::vector<float> out;
  if (in.empty() || step <= 0) return out;
  // Cut-off at 96 % of the lower Nyquist frequency, relative to the input
  // rate; above the input's own it would raise the level when upsampling.
  const double cutoff = 0.96 * std::min(1.0, 1.0 / step);
  constexpr int kHalfTaps = 24;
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

}  // namespace zb::voices
