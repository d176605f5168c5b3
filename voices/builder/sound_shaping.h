// Signal steps that turn a resampled espeak-ng rendering into a recording of
// the diphone voice: trimmed, ended on a quiet point of the pitch period,
// levelled and stored as 8-bit unsigned samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zb::voices {

// The sample rate of every recording we ship.
inline constexpr int kShippedRate = 11025;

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

// Fades the sound on both sides of every stretch inside it of at least
// least_gap samples no louder than threshold (the silence between a stop's
// burst and its vowel): fade_out samples before it ramp down into it and
// fade_in samples after it ramp up, so that a burst does not stop with a
// step into silence. The edges of the sound and its length are left alone.
// Gives back how many such stretches it found.
size_t FadeIntoGaps(std::span<float> sound, float threshold, size_t least_gap, size_t fade_out,
                    size_t fade_in);

// Root mean square and peak magnitude of a stretch.
double Rms(std::span<const float> sound);
float Peak(std::span<const float> sound);

// 8-bit unsigned samples (128 is silence) of sound times gain, clipped.
std::vector<uint8_t> ToUnsigned8(std::span<const float> sound, double gain);

}  // namespace zb::voices
