// The canonical 44-byte WAV header every WAV image and file of the system
// uses, and the reading of a WAV image held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zb {

inline constexpr size_t kWaveHeaderSize = 44;

// Writes the PCM header for data_size sample bytes at the start of buffer
// (nothing when the buffer is shorter than 44 bytes): block align and bytes
// per second from the format, RIFF size data_size + 36.
void MakeWaveHeader(std::span<uint8_t> buffer, uint32_t data_size, uint32_t rate, uint16_t bits,
                    uint16_t channels);

struct WaveImage {
  uint32_t rate = 0;
  uint16_t bits = 0;
  uint16_t channels = 0;
  std::span<const uint8_t> samples;
};

// An image is "RIFF" with "fmt " at offset 12 (ids in any case, bytes 4 to
// 11 not examined), the format chunk's size at 16 and its body at 20; from
// 20 + that size, chunks follow each other directly (no pad byte) up to the
// "data" chunk, whose body is the samples. Nothing when the image does not
// pass, has no "data" chunk within it, or has a format chunk shorter than
// the 16 bytes that hold the format. Samples past the image's end are cut.
std::optional<WaveImage> ParseWaveImage(std::span<const uint8_t> image);

// Little-endian fields and case-free chunk ids, for the WAV readers.
uint32_t ReadLe32(std::span<const uint8_t> bytes, size_t at);
uint16_t ReadLe16(std::span<const uint8_t> bytes, size_t at);
bool ChunkIdIs(std::span<const uint8_t> bytes, size_t at, const char (&id)[5]);

}  // namespace zb
