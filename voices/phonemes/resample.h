// Sample-rate conversion for the carrier recordings (espeak speaks at
// 22050 Hz; the voice database holds 16000 Hz).
#pragma once

#include <span>
#include <vector>

namespace zb::voicebuild {

// Band-limited conversion with a Blackman-windowed sinc, cut off just below
// the lower of the two Nyquist frequencies.
std::vector<float> Resample(std::span<const float> in, int inRate, int outRate);

}  // namespace zb::voicebuild
