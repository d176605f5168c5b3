// Sample-rate conversion of espeak-ng's recordings (22050 Hz) to the rates
// the voices store: band-limited, a Blackman-windowed sinc.
#pragma once

#include <span>
#include <vector>

namespace zb::voices {

// Output sample n is read at input position n * step, through a low-pass at
// 96 % of the output's Nyquist frequency. For a step that is not a ratio of
// two whole rates (the diphone voice's, which makes one pitch period a whole
// number of samples).
std::vector<float> ResampleByStep(std::span<const float> in, double step);

// Conversion between two whole rates, cut off at 95 % of the lower of the two
// Nyquist frequencies; the taps of each output phase are computed once.
std::vector<float> ResampleRates(std::span<const float> in, int in_rate, int out_rate);

}  // namespace zb::voices
