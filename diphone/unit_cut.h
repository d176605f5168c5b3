// The end of a unit as the player leaves it. The voice ends every unit on a
// quiet point, and a cut by whole pitch periods lands on one too; a cut by a
// length factor or at the least length a cut leaves lands anywhere in a
// period, often near its peak, and the step from there to the next unit's
// quiet start (the silent closure of a k or a p most of all) is heard as a
// click. Such an end fades to silence over a few milliseconds; the unit
// keeps its length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zb::diphone {

// 3 ms at 11025 samples a second: short enough not to be heard as a dip,
// long enough that no step in it is larger than the voice's own.
inline constexpr size_t kCutFadeSamples = 33;
// A wave around silence crosses it at least once a pitch period: 20 ms
// holds a period down to 50 Hz.
inline constexpr size_t kCrossingSearch = 220;

// Fades the last kCutFadeSamples of a unit's samples (8-bit unsigned), cut
// short or whole, down to silence, unless they already end on it. Even a
// step of one or two levels is heard in the quiet units (voice bars,
// nasals), so only silence itself counts as a quiet end, reached from no
// more than a level away: a silent sample after a loud one is the wave
// crossing silence, as loud a step as any. Samples that have not crossed
// silence within kCrossingSearch hold a level rather than a wave (a unit of
// one value, as tests make them); they are left as they are.
void EndCutQuietly(std::span<uint8_t> samples);

}  // namespace zb::diphone
