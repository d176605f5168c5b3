// Sample-rate conversion of espeak-ng's recordings (22050 Hz) to the rates
// the voices store: band-limited, a Blackman-windowed sinc.
#pragma once

#include <span>
#include <vector>

namespace zb::voices {

// Output sample n is read at input position n * step, through a low-pass at
// 96 % of the lower of the two Nyquist frequencies. The step need not be a
// ratio of two whole rates: the diphone voice's makes one pitch period a
// whole number of samples. A step of 1 gives a copy.
std::vector<float> Resample(std::span<const float> in, double step);

}  // namespace zb::voices
