// The one random generator of the process: a 32-bit linear congruential
// generator, seed := seed * 134775813 + 1 (mod 2^32). Its state is
// process-wide on purpose: the prophecies, the click samples and the noise
// of the diphone synthesizer all draw from the same sequence.
#pragma once

#include <cstdint>

namespace zb {

// Steps the seed, then answers the upper 32 bits of seed * n: a draw in 0..n-1.
uint32_t RandomDraw(uint32_t n);

void SetRandomSeed(uint32_t seed);
uint32_t RandomSeed();

}  // namespace zb
