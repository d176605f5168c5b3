/*
 * Steps one shared seed and scales it to the range asked for.
 */
#include "base/random_draw.h"

namespace zb {
namespace {
uint32_t g_seed = 0;
}

uint32_t RandomDraw(uint32_t n) {
  g_seed = g_seed * 134775813u + 1u;
  // The product needs 64 bits; an n of 0 answers 0.
  return static_cast<uint32_t>((static_cast<uint64_t>(g_seed) * n) >> 32);
}

void SetRandomSeed(uint32_t seed) {
  g_seed = seed;
}
uint32_t RandomSeed() {
  return g_seed;
}

}  // namespace zb
