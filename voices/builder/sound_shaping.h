// Signal steps that turn an espeak-ng rendering into a recording of our
// format: resampled to 11025 samples a second, trimmed, ended on a quiet
// point of the pitch period, levelled and stored as 8-bit unsigned samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zb::voices {

// The sample rate of every recording we ship.
inline constexpr int kShippedRate = 11025;

// The pitch period of a steady voiced sound, in samples (fractional), found
// by autocorrelation near expected_period. 0 when nothing periodic is found.
double MeasurePeriod(std::span<const int16_t> samples, double expected_period);

// Resamples: output sample n is read at input position n * step, through a
// windowed-sinc low-pass below the output's Nyquist frequency. Samples are
// scaled from 16-bit to the range -1..1.
std::vector<float> Resample(std::span<const int16_t> input, double step);

// The stretch [begin, end) from the first to the last sample whose magnitude
// exceeds threshold; empty (begin == end) when there is none.
struct Extent {
  size_t begin = 0;
  size_t end = 0;
  bool empty() const { return begin >= end; }
};
Extent SoundExtent(std::span<const float> sound, float threshold);

// An end position at or before end whose phase in the pitch period is the
// quietest one of the last periods of [begin, end). A unit that ends there
// can also be cut by whole periods (as the synthesizer's shortening does when
// its cut is a multiple of the period) and still end quietly.
size_t QuietPhaseEnd(std::span<const float> sound, size_t begin, size_t end, int period);

// Linear ramps over the first or last n samples.
void FadeIn(std::span<float> sound, size_t n);
void FadeOut(std::span<float> sound, size_t n);

// Root mean square and peak magnitude of a stretch.
double Rms(std::span<const float> sound);
float Peak(std::span<const float> sound);

// 8-bit unsigned samples (128 is silence) of sound times gain, clipped.
std::vector<uint8_t> ToUnsigned8(std::span<const float> sound, double gain);

}  // namespace zb::voices
