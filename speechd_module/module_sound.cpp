/*
 * Turns WAV bytes into the module's 16-bit mono samples, and makes silence and a short tone in the
 * same format. A file is read whole under a size cap and handed to the image converter, which
 * checks the header's fields, averages the channels and then interpolates to the module's rate.
 * Gain is a separate step, done in place on samples already made.
 */
#include "speechd_module/module_sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/system/files.h"
#include "sound/wav_header.h"
#include "speechd_module/protocol_writer.h"

namespace zb::speechd {
namespace {

constexpr uint64_t kMaxWaveFile = 16 * 1024 * 1024;

}  // namespace

std::optional<Samples> ConvertWaveImage(std::span<const uint8_t> image) {
  const auto wave = ParseWaveImage(image);
  if (!wave || wave->rate == 0 || (wave->bits != 8 && wave->bits != 16) ||
      (wave->channels != 1 && wave->channels != 2)) {
    return std::nullopt;
  }
  const size_t frame = (wave->bits / 8u) * wave->channels;
  // Integer division drops an incomplete last frame, so the reads below stay inside the data: 7
  // bytes of 16-bit stereo give one frame.
  const size_t frames = wave->samples.size() / frame;
  // Mono first, then to the module's rate by linear interpolation.
  std::vector<double> mono(frames);
  for (size_t f = 0; f < frames; ++f) {
    double sum = 0;
    for (size_t c = 0; c < wave->channels; ++c) {
      const size_t at = f * frame + c * (wave->bits / 8u);
      // 8-bit PCM is unsigned around 128, so 255 becomes 127 * 256 = 32512; 16-bit is
      // little-endian and signed.
      sum += wave->bits == 8
                 ? (wave->samples[at] - 128) * 256.0
                 : static_cast<int16_t>(wave->samples[at] | (wave->samples[at + 1] << 8));
    }
    mono[f] = sum / wave->channels;
  }
  if (frames == 0) return Samples{};
  // Source frames per output sample: 8000 Hz gives 0.5, so 100 frames become 200 samples.
  const double step = static_cast<double>(wave->rate) / kModuleSampleRate;
  const auto count = static_cast<size_t>(static_cast<double>(frames) / step);
  Samples out(count);
  for (size_t i = 0; i < count; ++i) {
    const double at = static_cast<double>(i) * step;
    const auto left = static_cast<size_t>(at);
    // Those 200 samples end at position 99.5, where frame 100 does not exist; frame 99 is used
    // twice instead.
    const size_t right = std::min(left + 1, frames - 1);
    const double t = at - static_cast<double>(left);
    out[i] = static_cast<int16_t>(
        std::clamp(std::lround(mono[left] * (1 - t) + mono[right] * t), -32768L, 32767L));
  }
  return out;
}

std::optional<Samples> ReadWaveFile(std::string_view path) {
  auto file = platform::InputFile::Open(path);
  if (!file || file->Size() > kMaxWaveFile) return std::nullopt;
  std::vector<uint8_t> bytes(file->Size());
  bytes.resize(file->Read(bytes));
  return ConvertWaveImage(bytes);
}

Samples Silence(int32_t ms) {
  return Samples(static_cast<size_t>(std::max(0, ms)) * kModuleSampleRate / 1000, 0);
}

Samples CapitalTone() {
  constexpr size_t kLength = kModuleSampleRate * 60 / 1000;
  constexpr size_t kFade = kModuleSampleRate * 5 / 1000;
  Samples tone(kLength);
  for (size_t i = 0; i < kLength; ++i) {
    const double envelope =
        std::min({1.0, static_cast<double>(i) / kFade, static_cast<double>(kLength - i) / kFade});
    tone[i] = static_cast<int16_t>(
        8000 * envelope *
        std::sin(2 * std::numbers::pi * 1000.0 * static_cast<double>(i) / kModuleSampleRate));
  }
  return tone;
}

void ApplyGain(std::span<int16_t> samples, double gain) {
  if (gain == 1.0) return;
  for (int16_t& s : samples) {
    s = static_cast<int16_t>(std::clamp(std::lround(s * gain), -32768L, 32767L));
  }
}

}  // namespace zb::speechd
