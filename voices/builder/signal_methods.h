// Which of the two resamplers and period finders a voice is rendered with,
// so that each voice can be measured with either.
#pragma once

#include <cmath>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "voices/builder/period.h"
#include "voices/builder/resample.h"

namespace zb::voices {

enum class Resampler { kByStep, kRates };
enum class PeriodFinder { kNear, kStrongest };

struct SignalMethods {
  Resampler resampler = Resampler::kByStep;
  PeriodFinder period_finder = PeriodFinder::kNear;
};

inline std::optional<Resampler> ParseResampler(std::string_view name) {
  if (name == "step") return Resampler::kByStep;
  if (name == "rates") return Resampler::kRates;
  return std::nullopt;
}

inline std::optional<PeriodFinder> ParsePeriodFinder(std::string_view name) {
  if (name == "near") return PeriodFinder::kNear;
  if (name == "strongest") return PeriodFinder::kStrongest;
  return std::nullopt;
}

// in_rate to in_rate / step; the rate resampler takes the nearest whole rate.
inline std::vector<float> ResampleWith(Resampler method, std::span<const float> in, int in_rate,
                                       double step) {
  if (method == Resampler::kByStep) return ResampleByStep(in, step);
  return ResampleRates(in, in_rate, static_cast<int>(std::lround(in_rate / step)));
}

// The period near expected, searched between 0.8 and 1.25 times it.
inline double FindPeriodWith(PeriodFinder method, std::span<const float> x, double expected) {
  if (method == PeriodFinder::kNear) return PeriodNear(x, expected);
  return StrongestPeriod(x, static_cast<int>(expected * 0.8),
                         static_cast<int>(expected * 1.25) + 1);
}

}  // namespace zb::voices
