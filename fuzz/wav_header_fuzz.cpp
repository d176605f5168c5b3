// ParseWaveImage on any bytes: the samples it answers lie inside the image.
#include <cstdlib>
#include <span>

#include "sound/wav_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> image(data, size);
  const auto wave = zb::ParseWaveImage(image);
  if (wave && !wave->samples.empty()) {
    if (wave->samples.data() < data || wave->samples.data() + wave->samples.size() > data + size) {
      std::abort();
    }
    // Touch every sample: an overrun shows here.
    volatile uint8_t sum = 0;
    for (uint8_t b : wave->samples) sum = static_cast<uint8_t>(sum + b);
  }
  return 0;
}
