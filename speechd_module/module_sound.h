// The module's one sound format, 16-bit mono at 16000 samples a second (the
// engine's), and the sounds it makes or reads besides the voices: any PCM
// WAV converted to it (recorded letter names, sound icons), silence, the
// capital-letter tone, and a volume's gain.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zb::speechd {

using Samples = std::vector<int16_t>;

// The samples of a PCM WAV image (8 or 16 bits, mono or stereo, any rate)
// in the module's format; nothing when the image does not parse.
std::optional<Samples> ConvertWaveImage(std::span<const uint8_t> image);

// A WAV file, by a Windows-style path, in the module's format; nothing when
// it is missing, larger than 16 MiB or not a PCM WAV file.
std::optional<Samples> ReadWaveFile(std::string_view path);

Samples Silence(int32_t ms);
// 60 ms at 1000 Hz, faded in and out.
Samples CapitalTone();

// Every sample times gain, held to the 16-bit range.
void ApplyGain(std::span<int16_t> samples, double gain);

}  // namespace zb::speechd
