// The console's tone generator: a steady square-wave tone of a given
// frequency, built in memory as a WAV image of one second and played
// looping, without any sound file, until it is stopped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zb {

// The image's buffer: the 44-byte header and one second of 8-bit unsigned
// mono samples at 11025 per second, with room to spare.
inline constexpr size_t kToneImageSize = 11071;
inline constexpr uint32_t kToneRate = 11025;

// The image of a tone of frequency hertz (at least 1): whole periods of
// 11025 div frequency samples, each starting at its exact place within the
// second, the last sample silent; the header names only the samples of
// those periods.
std::vector<uint8_t> MakeToneImage(uint16_t frequency);

// Stops a tone that plays, then plays the new one, returning at once. A
// frequency of 0 plays nothing.
void ConsoleStartTone(uint16_t frequency);
// Stops the tone that plays; without one, nothing happens.
void ConsoleStopTone();

// The image of the tone that plays; empty when none does.
std::span<const uint8_t> ToneImage();

}  // namespace zb
