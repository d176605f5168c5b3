/*
 * Builds the 44-byte PCM header and finds the format and samples of a WAV image held in memory.
 * Writing copies a fixed template and patches the fields that depend on the sound; reading checks
 * the start of the image, then walks its chunks to the samples. The samples returned are a view
 * into the caller's image, so they last only as long as its bytes do.
 */
#include "sound/wav_header.h"

#include <algorithm>
#include <string_view>

#include "base/text.h"

namespace zb {
namespace {

constexpr uint8_t kTemplate[kWaveHeaderSize] = {
    'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'A',  'V',  'E',  'f',  'm',  't',
    ' ', 16,  0,   0,   0,    1,    0,    1,    0,   0x11, 0x2B, 0,    0,    0x11, 0x2B,
    0,   0,   1,   0,   8,    0,    'd',  'a',  't', 'a',  0xFF, 0xFF, 0xFF, 0xFF};

void Put32(std::span<uint8_t> b, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void Put16(std::span<uint8_t> b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

// The caller must have checked that at + 4 lies within b; unlike ChunkIdIs, this does not test it.
uint32_t ReadLe32(std::span<const uint8_t> b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint16_t ReadLe16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

bool ChunkIdIs(std::span<const uint8_t> b, size_t at, const char (&id)[5]) {
  if (at + 4 > b.size()) return false;
  return EqualsIgnoreAsciiCase(std::string_view(reinterpret_cast<const char*>(b.data() + at), 4),
                               std::string_view(id, 4));
}

void MakeWaveHeader(std::span<uint8_t> buffer, uint32_t data_size, uint32_t rate, uint16_t bits,
                    uint16_t channels) {
  if (buffer.size() < kWaveHeaderSize) return;
  std::copy(std::begin(kTemplate), std::end(kTemplate), buffer.begin());
  Put32(buffer, 40, data_size);
  Put32(buffer, 4, data_size + 36);
  Put16(buffer, 34, bits);
  Put16(buffer, 22, channels);
  Put32(buffer, 24, rate);
  // 22050 Hz, 16 bits and 2 channels give 22050 * 2 * 2 = 88200 here and a block align of 4.
  Put32(buffer, 28, rate * channels * (bits / 8u));
  Put16(buffer, 32, static_cast<uint16_t>(channels * (bits / 8u)));
}

std::optional<WaveImage> ParseWaveImage(std::span<const uint8_t> image) {
  if (image.size() < 20 || !ChunkIdIs(image, 0, "RIFF") || !ChunkIdIs(image, 12, "fmt ")) {
    return std::nullopt;
  }
  const uint32_t format_size = ReadLe32(image, 16);
  // With 16 bytes of body inside the image, the reads up to offset 36 are in bounds. Subtracting
  // from the image's size, at least 20 here, keeps a huge format_size from wrapping the test.
  if (format_size < 16 || format_size > image.size() - 20) return std::nullopt;
  WaveImage wave;
  wave.channels = ReadLe16(image, 22);
  wave.rate = ReadLe32(image, 24);
  wave.bits = ReadLe16(image, 34);
  // The walk ends at the image's end: an image without "data" is not played.
  size_t at = 20 + static_cast<size_t>(format_size);
  while (at + 8 <= image.size()) {
    const uint32_t size = ReadLe32(image, at + 4);
    const size_t body = at + 8;
    if (ChunkIdIs(image, at, "data")) {
      wave.samples = image.subspan(body, std::min<size_t>(size, image.size() - body));
      return wave;
    }
    // Only "data" may run past the image. Elsewhere this keeps body + size within it, and at grows
    // by at least 8 each round, so the walk ends.
    if (size > image.size() - body) return std::nullopt;
    at = body + size;
  }
  return std::nullopt;
}

}  // namespace zb
