/*
 * Turns the synthesizer's float samples into the caller's rate, gain and sample type. Read works
 * in pieces: Pull fills the scratch buffer, resampling if the rates differ, then each sample is
 * scaled, clamped, rounded and encoded. Input held between calls lets interpolation run on
 * smoothly across reads.
 */
#include "phosynth/output.h"

#include <algorithm>
#include <cmath>

namespace zb::phosynth {

void Output::SetRate(int rate) {
  rate_ = rate;
  // The held position was reached with the old step, so interpolation starts afresh.
  Reset();
}

void Output::Reset() {
  held_.clear();
  position_ = 0;
}

size_t Output::Pull(Synthesizer& synth, float* out, size_t count) {
  if (rate_ == synthRate_) return synth.Read({out, count});
  const double step = double(synthRate_) / rate_;
  size_t n = 0;
  while (n < count) {
    // Interpolation needs the samples on both sides: position 3.5 uses indexes 3 and 4, so 5 must
    // be held.
    const size_t need = static_cast<size_t>(std::floor(position_)) + 2;
    if (held_.size() < need) {
      const size_t old = held_.size();
      held_.resize(need + 256);
      const size_t got = synth.Read({held_.data() + old, held_.size() - old});
      held_.resize(old + got);
      if (held_.size() < need) break;
    }
    const size_t i = static_cast<size_t>(std::floor(position_));
    const double f = position_ - i;
    out[n++] = static_cast<float>(held_[i] * (1 - f) + held_[i + 1] * f);
    position_ += step;
    // Drop input the next sample no longer needs.
    const size_t done = static_cast<size_t>(std::floor(position_));
    // Erasing moves the remaining samples, so it is done in lumps; position_ shifts by the same
    // whole number and keeps its fraction.
    if (done > 4096) {
      held_.erase(held_.begin(), held_.begin() + done);
      position_ -= done;
    }
  }
  return n;
}

size_t Output::Read(Synthesizer& synth, void* buffer, size_t count, SampleType type) {
  // In pieces, so a large request needs no large scratch buffer.
  constexpr size_t kPiece = 4096;
  scratch_.resize(std::min(count, kPiece));
  size_t done = 0;
  while (done < count) {
    const size_t n = Pull(synth, scratch_.data(), std::min(count - done, kPiece));
    for (size_t i = 0; i < n; ++i) {
      const float v = std::clamp(scratch_[i] * volume_, -32768.0f, 32767.0f);
      const auto s = static_cast<int16_t>(std::lround(v));
      const size_t at = done + i;
      switch (type) {
        case SampleType::kLinear16:
          static_cast<int16_t*>(buffer)[at] = s;
          break;
        case SampleType::kLinear8:
          static_cast<uint8_t*>(buffer)[at] = static_cast<uint8_t>((s >> 8) + 128);
          break;
        case SampleType::kMuLaw:
          static_cast<uint8_t*>(buffer)[at] = LinearToMuLaw(s);
          break;
        case SampleType::kALaw:
          static_cast<uint8_t*>(buffer)[at] = LinearToALaw(s);
          break;
      }
    }
    done += n;
    // A short piece is not the end; only an empty one is.
    if (n == 0) break;
  }
  return done;
}

uint8_t LinearToMuLaw(int16_t sample) {
  constexpr int kBias = 0x84, kClip = 32635;
  int s = sample;
  const int sign = s < 0 ? 0x80 : 0;
  if (s < 0) s = -s;
  // The bias guarantees a set bit for the exponent search. 1000 becomes 1132: exponent 3, mantissa
  // 1, code 0x31, inverted 0xCE.
  s = std::min(s, kClip) + kBias;
  int exponent = 7;
  for (int mask = 0x4000; (s & mask) == 0 && exponent > 0; mask >>= 1) --exponent;
  const int mantissa = (s >> (exponent + 3)) & 0x0F;
  return static_cast<uint8_t>(~(sign | (exponent << 4) | mantissa));
}

uint8_t LinearToALaw(int16_t sample) {
  int s = sample;
  const int sign = s >= 0 ? 0x80 : 0;
  // Maps -1 to 0 and -32768 to 32767, so the magnitude always fits.
  if (s < 0) s = -s - 1;
  s = std::min(s, 32767) >> 3;  // 13-bit magnitude
  int code;
  if (s < 32) {
    code = s >> 1;
  } else {
    int exponent = 1;
    while ((s >> (exponent + 4)) > 1 && exponent < 7) ++exponent;
    code = (exponent << 4) | ((s >> exponent) & 0x0F);
  }
  return static_cast<uint8_t>((sign | code) ^ 0x55);
}

}  // namespace zb::phosynth
