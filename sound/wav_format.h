// The sample formats a WAV file's "fmt " chunk can name, and their
// conversion to what the wave-out device plays: 8-bit unsigned or 16-bit
// signed PCM, one or two channels. PCM of 24 and 32 bits (and any wider
// container), 32- and 64-bit floating point, mu-law and A-law become 16-bit
// PCM; 8- and 16-bit PCM play as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zb {

enum class WaveEncoding {
  kPcm8,        // unsigned bytes, played as they are
  kPcm16,       // signed 16-bit, played as they are
  kPcmWide,     // signed, 3 bytes or more, left-justified: the top 16 bits kept
  kFloat32,     // -1 to 1
  kFloat64,     // -1 to 1
  kMuLaw,       // G.711 mu-law bytes
  kALaw,        // G.711 A-law bytes
  kUnplayable,  // a compressed or unknown format, or more than two channels
};

struct WaveFileFormat {
  uint16_t tag = 0;  // the format tag; for an extensible format, its subformat's
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;         // bits per sample as the file gives them
  uint16_t sample_size = 0;  // bytes of one sample in the file
  WaveEncoding encoding = WaveEncoding::kUnplayable;

  // Bytes of one frame (a sample of every channel) in the file.
  size_t FrameSize() const { return size_t{sample_size} * channels; }
  // What the device gets: 8 bits for 8-bit PCM, else 16.
  uint16_t DeviceBits() const { return encoding == WaveEncoding::kPcm8 ? 8 : 16; }
  size_t DeviceFrameSize() const { return size_t{DeviceBits() / 8u} * channels; }
  // The device plays the file's bytes without conversion.
  bool PlaysAsItIs() const {
    return encoding == WaveEncoding::kPcm8 || encoding == WaveEncoding::kPcm16;
  }
};

// Reads a "fmt " chunk's body (at least the 16 bytes of the basic format;
// an extensible format needs its 40). A body too short for its format gives
// an unplayable one.
WaveFileFormat ReadWaveFileFormat(std::span<const uint8_t> body);

// "PCM, 24 bits, 2 channels, 48000 samples a second", for messages.
std::string DescribeWaveFileFormat(const WaveFileFormat& format);

// Converts the whole frames of in to the device's samples, written to the
// start of out; answers how many bytes were written. Stops where out has no
// room for another frame. Not for unplayable formats (nothing written).
size_t ConvertForDevice(const WaveFileFormat& format, std::span<const uint8_t> in,
                        std::span<uint8_t> out);

}  // namespace zb
