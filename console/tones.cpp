#include "console/tones.h"

#include <optional>

#include "platform/audio/wave_out.h"
#include "sound/wav_header.h"

namespace zb {
namespace {

constexpr uint8_t kLow = 0x60;
constexpr uint8_t kHigh = 0xA0;
constexpr uint8_t kSilence = 0x80;

std::optional<std::vector<uint8_t>>& Playing() {
  static std::optional<std::vector<uint8_t>> image;
  return image;
}

}  // namespace

std::vector<uint8_t> MakeToneImage(uint16_t frequency) {
  std::vector<uint8_t> image(kToneImageSize, kSilence);
  // Frequency 0 has no period: an image without samples.
  const uint32_t period = frequency ? kToneRate / frequency : kToneRate;
  const uint32_t half = period / 2;
  const uint32_t last_start = kToneRate - period;
  uint32_t start = kWaveHeaderSize;
  for (uint64_t n = 0; frequency; ++n) {
    // From n, not by adding the period up: the pitch does not drift.
    start = static_cast<uint32_t>(kWaveHeaderSize + n * kToneRate / frequency);
    if (start > last_start) break;
    // Both ranges include their ends, the high half overwriting the low
    // half's last sample: so each period has half low samples and is high up
    // to where the next one starts, with no sample left out between them.
    for (uint32_t i = start; i <= start + half; ++i) image[i] = kLow;
    for (uint32_t i = start + half; i <= start + period; ++i) image[i] = kHigh;
  }
  // The sample before the first start that no longer fits ends the sound
  // silently; below 2 Hz no period fits and the header covers this byte.
  image[start - 1] = kSilence;
  MakeWaveHeader(image, start - static_cast<uint32_t>(kWaveHeaderSize), kToneRate, 8, 1);
  return image;
}

void ConsoleStartTone(uint16_t frequency) {
  ConsoleStopTone();
  // No tone has the frequency 0, and its period would be a division by it.
  if (frequency == 0) return;
  Playing() = MakeToneImage(frequency);
  platform::PlayLoopingSound(*Playing());
}

void ConsoleStopTone() {
  if (!Playing()) return;
  platform::StopLoopingSound();
  Playing().reset();
}

std::span<const uint8_t> ToneImage() {
  if (!Playing()) return {};
  return *Playing();
}

}  // namespace zb
