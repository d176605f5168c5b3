/*
 * Trims, fades and measures sounds, picks a quiet end for a voiced unit and converts samples to 8
 * bits. The functions share no state and work on spans the caller owns. The fades change samples
 * in place, so anything measured beforehand may no longer hold; the others only read, or return
 * new data.
 */
#include "voices/builder/sound_shaping.h"

#include <algorithm>
#include <cmath>

namespace zb::voices {

Extent SoundExtent(std::span<const float> sound, float threshold) {
  Extent e;
  size_t i = 0;
  while (i < sound.size() && std::fabs(sound[i]) <= threshold) ++i;
  // Nothing rises above the threshold, so the extent stays as default-constructed.
  if (i == sound.size()) return e;
  size_t j = sound.size();
  while (j > i && std::fabs(sound[j - 1]) <= threshold) --j;
  e.begin = i;
  e.end = j;
  return e;
}

size_t QuietPhaseEnd(std::span<const float> sound, size_t begin, size_t end, int period) {
  const size_t p = static_cast<size_t>(period);
  if (period <= 0 || end > sound.size() || end < begin + 4 * p) return end;
  // Energy of each phase over the last six periods, smoothed over a few samples.
  std::vector<double> energy(p, 0.0);
  const size_t from = end - 6 * p < begin ? begin : end - 6 * p;
  for (size_t i = from; i < end; ++i) energy[(i % p)] += double(sound[i]) * sound[i];
  size_t quiet = 0;
  double least = -1;
  for (size_t phase = 0; phase < p; ++phase) {
    double e = 0;
    // Sums the seven phases from 3 before to 3 after, wrapping round the period: with p = 100,
    // phase 1 takes 98 to 4.
    for (size_t k = 0; k < 7; ++k) e += energy[(phase + p + k - 3) % p];
    if (least < 0 || e < least) least = e, quiet = phase;
  }
  // The last position with that phase, taken as the exclusive end.
  size_t last = end - 1;
  while (last > begin && last % p != quiet) --last;
  // The quiet sample is the last one kept. With end 740, period 100 and quiet phase 0, last stops
  // at 700 and the result is 701. Phases count from the start of sound, not from begin.
  return last + 1;
}

void FadeIn(std::span<float> sound, size_t n) {
  n = std::min(n, sound.size());
  // With n = 3 the gains are 1/4, 2/4 and 3/4, so the ramp neither zeroes a sample nor repeats
  // full level.
  for (size_t i = 0; i < n; ++i) sound[i] *= static_cast<float>(i + 1) / static_cast<float>(n + 1);
}

void FadeOut(std::span<float> sound, size_t n) {
  n = std::min(n, sound.size());
  const size_t size = sound.size();
  for (size_t i = 0; i < n; ++i) {
    sound[size - 1 - i] *= static_cast<float>(i + 1) / static_cast<float>(n + 1);
  }
}

// Returns the number of gaps treated. A gap is a quiet run of at least least_gap samples with
// sound on both sides.
size_t FadeIntoGaps(std::span<float> sound, float threshold, size_t least_gap, size_t fade_out,
                    size_t fade_in) {
  const auto quiet = [&](size_t i) { return std::fabs(sound[i]) <= threshold; };
  size_t gaps = 0;
  size_t i = 0;
  while (i < sound.size() && quiet(i)) ++i;  // leading silence is not a gap
  while (i < sound.size()) {
    if (!quiet(i)) {
      ++i;
      continue;
    }
    const size_t begin = i;
    while (i < sound.size() && quiet(i)) ++i;
    if (i == sound.size() || i - begin < least_gap) continue;  // trailing silence, or too short
    ++gaps;
    // first(begin) ends right at the gap, so the fade works back from there, and subspan(i) starts
    // at the first loud sample after it.
    FadeOut(sound.first(begin), fade_out);
    FadeIn(sound.subspan(i), fade_in);
  }
  return gaps;
}

double Rms(std::span<const float> sound) {
  if (sound.empty()) return 0;
  double sum = 0;
  for (float x : sound) sum += double(x) * x;
  return std::sqrt(sum / static_cast<double>(sound.size()));
}

float Peak(std::span<const float> sound) {
  float peak = 0;
  for (float x : sound) peak = std::max(peak, std::fabs(x));
  return peak;
}

std::vector<uint8_t> ToUnsigned8(std::span<const float> sound, double gain) {
  std::vector<uint8_t> out;
  out.reserve(sound.size());
  for (float x : sound) {
    // Full scale at gain 1 maps to 1 and 255, evenly about 128; 0.5 gives 191.5, rounded to 192.
    // Louder input is clipped, and 0 is never written.
    const long v = std::lround(128.0 + x * gain * 127.0);
    out.push_back(static_cast<uint8_t>(std::clamp(v, 1L, 255L)));
  }
  return out;
}

}  // namespace zb::voices
