// The pitch period of a steady voiced recording, in samples (fractional),
// from its autocorrelation.
#pragma once

#include <span>

namespace zb::voices {

// Searches 0.8 to 1.25 times expected_period, correlating the middle half of
// the sound; 0 when nothing correlates above 0.5.
double PeriodNear(std::span<const float> x, double expected_period);

}  // namespace zb::voices
