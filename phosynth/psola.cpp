#include "phosynth/psola.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zb::phosynth {

GrainWindow::GrainWindow(int half) : half_(half), weights_(2 * half + 1) {
  for (int k = -half; k <= half; ++k) {
    // The centre gets 1 and both ends 0; with half = 4, offsets 2 and -2 get 0.5 each. half is a
    // divisor, so it must be at least 1.
    weights_[k + half] =
        static_cast<float>(0.5 + 0.5 * std::cos(std::numbers::pi * k / static_cast<double>(half)));
  }
}

void AddGrain(std::span<const int16_t> source, long centre, const GrainWindow& window, float gain,
              OutputSpan out, int64_t at, int64_t from, int64_t to) {
  const int half = window.Half();
  // The offsets k for which source, output and [from, to) all hold.
  const int64_t outEnd = out.base + static_cast<int64_t>(out.samples.size());
  int64_t lo = std::max<int64_t>({-half, from - at, out.base - at, -centre});
  int64_t hi = std::min<int64_t>(
      {half, to - 1 - at, outEnd - 1 - at, static_cast<int64_t>(source.size()) - 1 - centre});
  const int64_t dst = at - out.base;
  for (int64_t k = lo; k <= hi; ++k) {
    out.samples[dst + k] += gain * window[static_cast<int>(k)] * source[centre + k];
  }
}

namespace {

// The window's overlap with itself lag samples on.
double WindowOverlap(const GrainWindow& window, int lag) {
  const int half = window.Half();
  double sum = 0;
  for (int k = -half; k + lag <= half; ++k) sum += double{window[k]} * window[k + lag];
  return sum;
}

}  // namespace

float UnvoicedGain(const GrainWindow& window, double hop, std::span<const double, 4> rho) {
  const double own = WindowOverlap(window, 0);
  double power = own;
  for (int m = 1; m < 4; ++m) {
    const int lag = static_cast<int>(std::lround(m * hop));
    if (lag > 2 * window.Half()) break;
    power += 2 * WindowOverlap(window, lag) * rho[m];
  }
  // Grains that would cancel each other (a negative correlation) are not
  // made up for beyond four times the power of one.
  power = std::max(power, own / 4) / hop;
  return static_cast<float>(1 / std::sqrt(power));
}

double SourceCorrelation(std::span<const int16_t> source, long centre, int half, long lag) {
  if (lag == 0) return 1;
  double xy = 0, xx = 0, yy = 0;
  const long size = static_cast<long>(source.size());
  for (long i = centre - half; i <= centre + half; ++i) {
    const double x = i >= 0 && i < size ? source[i] : 0;
    const double y = i + lag >= 0 && i + lag < size ? source[i + lag] : 0;
    xy += x * y;
    xx += x * x;
    yy += y * y;
  }
  return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 1;
}

}  // namespace zb::phosynth
