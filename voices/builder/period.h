// The pitch period of a steady voiced recording, in samples (fractional),
// from its autocorrelation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zb::voices {

// Searches 0.8 to 1.25 times expected_period, correlating the middle half of
// the sound; 0 when nothing correlates above 0.5.
double PeriodNear(std::span<const float> x, double expected_period);

// A unit ends on a quiet point of its period, and the synthesizer may cut it
// short by whole periods from that end: each cut is a promised boundary. A
// boundary is quiet when the step from the sample before it to silence is
// no larger than the unit's own spread from one sample to the next (the
// root mean square of those steps), so the unit can stop there without a
// click.
struct BoundaryCount {
  size_t promised = 0;  // whole periods back from the end, inside the sound
  size_t loud = 0;      // those that are not quiet
};
BoundaryCount CheckPeriodBoundaries(std::span<const float> sound, int period);
// The same for 8-bit unsigned samples, silence at 128.
BoundaryCount CheckPeriodBoundaries(std::span<const uint8_t> sound, int period);

// Moves a voiced unit's end (exclusive, within [begin, end]) back by less
// than one period to where the fewest of its promised boundaries are loud,
// keeping end itself when no move does better.
size_t QuietBoundaryEnd(std::span<const float> sound, size_t begin, size_t end, int period);

}  // namespace zb::voices
