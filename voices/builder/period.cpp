#include "voices/builder/period.h"

#include <algorithm>
#include <cmath>

namespace zb::voices {
namespace {

// A parabola through a correlation peak and its neighbours gives the fraction.
double PeakShift(double before, double peak, double after) {
  const double denom = before - 2 * peak + after;
  return denom != 0 ? 0.5 * (before - after) / denom : 0.0;
}

}  // namespace

double PeriodNear(std::span<const float> x, double expected_period) {
  const size_t n = x.size();
  const int lo = static_cast<int>(expected_period * 0.8);
  const int hi = static_cast<int>(expected_period * 1.25) + 1;
  if (lo < 2 || n < static_cast<size_t>(hi) * 6) return 0;
  const size_t from = n / 4;
  const size_t length = n / 2 - static_cast<size_t>(hi);
  auto correlation = [&](int lag) {
    double sum = 0, e1 = 0, e2 = 0;
    for (size_t i = from; i < from + length; ++i) {
      const double a = x[i], b = x[i + static_cast<size_t>(lag)];
      sum += a * b;
      e1 += a * a;
      e2 += b * b;
    }
    return (e1 > 0 && e2 > 0) ? sum / std::sqrt(e1 * e2) : 0.0;
  };
  int best = 0;
  double best_r = 0.5;
  for (int lag = lo; lag <= hi; ++lag) {
    const double r = correlation(lag);
    if (r > best_r) best_r = r, best = lag;
  }
  if (best == 0) return 0;
  return best +
         std::clamp(PeakShift(correlation(best - 1), best_r, correlation(best + 1)), -0.5, 0.5);
}

}  // namespace zb::voices
