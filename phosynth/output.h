// The synthesizer's samples as the caller asked for them: at the output
// frequency, scaled by the volume ratio, in one of the sample types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "phosynth/synth.h"

namespace zb::phosynth {

enum class SampleType : int {
  kLinear16 = 0,  // signed 16-bit
  kLinear8 = 1,   // unsigned 8-bit, 128 for silence
  kMuLaw = 2,     // 8-bit G.711 mu-law
  kALaw = 3,      // 8-bit G.711 A-law
};

class Output {
 public:
  explicit Output(int synthRate) : synthRate_(synthRate), rate_(synthRate) {}

  // Output frequency in samples per second; the synthesizer's own rate
  // passes samples through untouched, another one is interpolated.
  void SetRate(int rate);
  void SetVolume(float ratio) { volume_ = ratio; }

  // Up to `count` samples of `type` into `buffer`; the number written.
  size_t Read(Synthesizer& synth, void* buffer, size_t count, SampleType type);
  void Reset();

 private:
  size_t Pull(Synthesizer& synth, float* out, size_t count);

  int synthRate_;
  int rate_;
  float volume_ = 1.0f;
  std::vector<float> scratch_;
  // Interpolation between synthesizer samples: held input and the position
  // of the next output sample in it.
  std::vector<float> held_;
  double position_ = 0;
};

uint8_t LinearToMuLaw(int16_t sample);
uint8_t LinearToALaw(int16_t sample);

}  // namespace zb::phosynth
