/*
 * Scales the last samples of a unit toward the silent level in place, once two early returns have
 * ruled out an end already quiet and samples that stay on one side of silence.
 */
#include "diphone/unit_cut.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "diphone/output_buffer.h"

namespace zb::diphone {

namespace {

// Silence, reached from no more than a level away.
bool EndsQuiet(std::span<const uint8_t> samples) {
  // The span must not be empty; EndCutQuietly checks that first.
  if (samples.back() != kSilentSample) return false;
  return samples.size() == 1 || std::abs(samples[samples.size() - 2] - kSilentSample) <= 1;
}

}  // namespace

void EndCutQuietly(std::span<uint8_t> samples) {
  if (samples.empty() || EndsQuiet(samples)) return;
  const std::span<const uint8_t> recent = samples.last(std::min(samples.size(), kCrossingSearch));
  // A silent last sample gives false here but itself counts as a crossing below, so a loud sample
  // before it still leads to the fade.
  const bool above = recent.back() > kSilentSample;
  const bool crosses = std::any_of(recent.begin(), recent.end(), [&](uint8_t v) {
    return v == kSilentSample || (v > kSilentSample) != above;
  });
  if (!crosses) return;
  const size_t n = std::min(samples.size(), kCutFadeSamples);
  const std::span<uint8_t> tail = samples.last(n);
  for (size_t j = 0; j < n; ++j) {
    // A raised cosine from just under 1 to 0 at the last sample.
    const double gain =
        0.5 *
        (1.0 + std::cos(std::numbers::pi * static_cast<double>(j + 1) / static_cast<double>(n)));
    // Scaling the signed distance from silence keeps the wave centred: at gain 0.5, 28 is 100
    // below 128 and becomes 78.
    const double v = (tail[j] - kSilentSample) * gain;
    tail[j] = static_cast<uint8_t>(std::lround(v) + kSilentSample);
  }
}

}  // namespace zb::diphone
