// Pitch-synchronous overlap-add: grains of the recorded units, windowed
// around a pitch mark, added into the output at the output's own marks.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zb::phosynth {

// Window of the grains: a Hann window two source periods wide, so that
// grains one period apart sum to one.
class GrainWindow {
 public:
  explicit GrainWindow(int half);
  int Half() const { return half_; }
  float operator[](int offset) const { return weights_[offset + half_]; }

 private:
  int half_;
  std::vector<float> weights_;
};

// The output samples being built: out[0] is the sample at time `base`.
struct OutputSpan {
  std::span<float> samples;
  int64_t base = 0;
};

// Adds source[centre - half .. centre + half] times the window and `gain`
// to the output around time `at`, only where the output time lies in
// [from, to). Source samples outside `source` count as zero.
void AddGrain(std::span<const int16_t> source, long centre, const GrainWindow& window, float gain,
              OutputSpan out, int64_t at, int64_t from, int64_t to);

// Overlap-add of unvoiced grains keeps the power of the noise they carry:
// grains hop apart whose contents are correlated rho[m] between grains m
// apart (rho[0] is 1) sum to a power of (1/hop) x (sum over m of the
// window's overlap at m x hop, times rho[m]); the gain is the inverse root of
// that. In phase (rho all 1, an unstretched part) it is the half that makes
// the windows sum to one; once time-scaled the grains add in power and it is
// larger. rho holds grains 0 to 3 apart, as far as the window reaches.
float UnvoicedGain(const GrainWindow& window, double hop, std::span<const double, 4> rho);

// Normalised correlation of source[centre - half .. centre + half] with
// itself lag samples on: 1 for a lag of 0 or a silent stretch.
double SourceCorrelation(std::span<const int16_t> source, long centre, int half, long lag);

}  // namespace zb::phosynth
