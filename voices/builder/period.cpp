/*
 * Measures the pitch period of a sound by normalised autocorrelation, and deals with the points
 * where a unit cut short by whole periods would stop with a step to silence. Both counting
 * overloads go through one template and differ only in the level they take for silence. The end
 * search has its own copy of that loudness test for trial ends, so a change to the rule has to be
 * made in both places. No state is kept between calls.
 */
#include "voices/builder/period.h"

#include <algorithm>
#include <cmath>

namespace zb::voices {
namespace {

// A parabola through a correlation peak and its neighbours gives the fraction.
double PeakShift(double before, double peak, double after) {
  const double denom = before - 2 * peak + after;
  // The shift leans towards the higher neighbour: 0.8, 1.0, 0.9 gives 0.5 * -0.1 / -0.3, about
  // 0.17. Three points on a straight line have no vertex and give 0.
  return denom != 0 ? 0.5 * (before - after) / denom : 0.0;
}

template <class T>
BoundaryCount CountBoundaries(std::span<const T> sound, int period, double silence) {
  BoundaryCount c;
  if (period <= 0 || sound.size() < 2) return c;
  double sum = 0;
  for (size_t i = 1; i < sound.size(); ++i) {
    const double d = static_cast<double>(sound[i]) - static_cast<double>(sound[i - 1]);
    sum += d * d;
  }
  const double spread = std::sqrt(sum / static_cast<double>(sound.size() - 1));
  const auto p = static_cast<size_t>(period);
  // b > p keeps cut at 1 or more, so sound[cut - 1] exists. With 701 samples and a period of 100
  // the cuts are 601, 501, ... 1, seven in all.
  for (size_t b = sound.size(); b > p; b -= p) {
    const size_t cut = b - p;  // the length left by a cut of whole periods
    ++c.promised;
    if (std::fabs(static_cast<double>(sound[cut - 1]) - silence) > spread) ++c.loud;
  }
  return c;
}

}  // namespace

BoundaryCount CheckPeriodBoundaries(std::span<const float> sound, int period) {
  return CountBoundaries(sound, period, 0.0);
}

BoundaryCount CheckPeriodBoundaries(std::span<const uint8_t> sound, int period) {
  return CountBoundaries(sound, period, 128.0);
}

size_t QuietBoundaryEnd(std::span<const float> sound, size_t begin, size_t end, int period) {
  const auto p = static_cast<size_t>(period);
  // The period is tested first because a negative one has already wrapped to a huge p. Two whole
  // periods leave a cut at each trial end, so none can win by having nothing to count.
  if (period <= 0 || end > sound.size() || end < begin + 2 * p) return end;
  const std::span<const float> unit = sound.subspan(begin, end - begin);
  double sum = 0;
  for (size_t i = 1; i < unit.size(); ++i)
    sum += double(unit[i] - unit[i - 1]) * (unit[i] - unit[i - 1]);
  const double spread = std::sqrt(sum / static_cast<double>(unit.size() - 1));
  // The loud cuts of an end moved back by d.
  const auto loud = [&](size_t d) {
    size_t n = 0;
    for (size_t b = unit.size() - d; b > p; b -= p) n += std::fabs(unit[b - p - 1]) > spread;
    return n;
  };
  size_t best = 0, least = loud(0);
  // Stops at the first end without loud cuts; the strict comparison below keeps the smallest move
  // on a tie.
  for (size_t d = 1; d < p && least > 0 && unit.size() > d + p; ++d) {
    if (const size_t n = loud(d); n < least) least = n, best = d;
  }
  return end - best;
}

double PeriodNear(std::span<const float> x, double expected_period) {
  const size_t n = x.size();
  const int lo = static_cast<int>(expected_period * 0.8);
  const int hi = static_cast<int>(expected_period * 1.25) + 1;
  // Six times hi keeps x[i + lag] inside the sound, even at hi + 1, which the peak fit may ask
  // for. An expected period of 200 searches lags 160 to 251 and needs 1506 samples.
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
  // The neighbours are computed afresh, so they exist even when best is the first or last lag
  // searched. There the parabola's vertex can lie far off, and the clamp holds the result within
  // half a sample of best.
  return best +
         std::clamp(PeakShift(correlation(best - 1), best_r, correlation(best + 1)), -0.5, 0.5);
}

}  // namespace zb::voices
