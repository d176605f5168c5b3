// Signals for the builder's tests: a voiced sound's shape with a known
// period.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace zb::voices::testing {

// A decaying resonance excited once per period, like a voiced sound.
inline std::vector<float> PulseTrain(double period, size_t length) {
  std::vector<float> x(length, 0.0f);
  for (double p = 10; p < length; p += period) {
    for (size_t k = 0; k < 120 && p + k < length; ++k) {
      x[static_cast<size_t>(p) + k] +=
          static_cast<float>(0.5 * std::exp(-static_cast<double>(k) / 25.0) *
                             std::cos(2 * std::numbers::pi * 700 * k / 16000));
    }
  }
  return x;
}

}  // namespace zb::voices::testing
