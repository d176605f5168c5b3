/*
 * Tabulates a raised-cosine window once, then adds weighted source samples into the output, with
 * all clipping done on the loop bounds beforehand.
 */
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
  // A grain that lies wholly outside leaves lo above hi and adds nothing.
  int64_t lo = std::max<int64_t>({-half, from - at, out.base - at, -centre});
  int64_t hi = std::min<int64_t>(
      {half, to - 1 - at, outEnd - 1 - at, static_cast<int64_t>(source.size()) - 1 - centre});
  float* dst = out.samples.data() + (at - out.base);
  const int16_t* src = source.data() + centre;
  for (int64_t k = lo; k <= hi; ++k) dst[k] += gain * window[static_cast<int>(k)] * src[k];
}

}  // namespace zb::phosynth
