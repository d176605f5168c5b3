/*
 * Checks the format reader and the converter through their public functions, using format bodies
 * built in memory, so no file or sound device is needed. FormatBody makes the bytes,
 * ReadWaveFileFormat turns them into a format, and Convert runs samples through it and reads the
 * result back as 16-bit values. The expected numbers pin down container sizes, rounding, clamping
 * and the handling of partial frames.
 */
#include "sound/wav_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zb {
namespace {

// A "fmt " body: tag, channels, rate, block align, bits.
std::vector<uint8_t> FormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t align,
                                uint16_t bits) {
  // Bytes 8 to 11, the bytes per second, stay 0 because the reader does not use them. Channels and
  // bits fill only their low byte, so both must stay below 256.
  std::vector<uint8_t> b(16, 0);
  b[0] = tag & 0xFF;
  b[1] = tag >> 8;
  b[2] = static_cast<uint8_t>(channels);
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(rate >> (8 * i));
  b[12] = static_cast<uint8_t>(align);
  b[13] = static_cast<uint8_t>(align >> 8);
  b[14] = static_cast<uint8_t>(bits);
  return b;
}

std::vector<int16_t> Convert(const WaveFileFormat& f, const std::vector<uint8_t>& in) {
  // Larger than any conversion here needs, so the output never limits the frame count; the widest
  // growth is one companded byte to two.
  std::vector<uint8_t> out(in.size() * 4 + 8);
  const size_t n = ConvertForDevice(f, in, out);
  // Pairs of bytes become one sample, so this helper suits only formats whose device samples have
  // 16 bits.
  std::vector<int16_t> samples(n / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(out[2 * i] | (out[2 * i + 1] << 8));
  }
  return samples;
}

TEST(WaveFileFormat, NamesWhatTheDevicePlaysForEachKindOfFile) {
  struct Case {
    const char* what;
    std::vector<uint8_t> body;
    WaveEncoding encoding;
    size_t frame;
    uint16_t device_bits;
  };
  // The container has 32 bits and the valid bits say 24, yet the frame is 8 bytes, because the
  // block align gives each channel 4.
  std::vector<uint8_t> extensible = FormatBody(0xFFFE, 2, 48000, 8, 32);
  extensible.resize(40, 0);
  extensible[18] = 24;  // valid bits
  extensible[24] = 1;   // subformat PCM
  // Only the 16 basic bytes, so the subformat cannot be read. The sample size is still worked out,
  // which is why the frame of 8 is checked for an unplayable format too.
  std::vector<uint8_t> short_extensible = FormatBody(0xFFFE, 2, 48000, 8, 32);
  const Case cases[] = {
      {"8-bit", FormatBody(1, 1, 11025, 1, 8), WaveEncoding::kPcm8, 1, 8},
      {"16-bit stereo", FormatBody(1, 2, 44100, 4, 16), WaveEncoding::kPcm16, 4, 16},
      {"12 bits in 16", FormatBody(1, 1, 8000, 2, 12), WaveEncoding::kPcm16, 2, 16},
      {"24-bit", FormatBody(1, 2, 48000, 6, 24), WaveEncoding::kPcmWide, 6, 16},
      {"24 bits in 32, extensible", extensible, WaveEncoding::kPcmWide, 8, 16},
      {"float", FormatBody(3, 1, 22050, 4, 32), WaveEncoding::kFloat32, 4, 16},
      {"double", FormatBody(3, 1, 22050, 8, 64), WaveEncoding::kFloat64, 8, 16},
      {"mu-law", FormatBody(7, 1, 8000, 1, 8), WaveEncoding::kMuLaw, 1, 16},
      {"A-law, block align 0", FormatBody(6, 1, 8000, 0, 8), WaveEncoding::kALaw, 1, 16},
      {"IMA ADPCM", FormatBody(0x11, 1, 22050, 512, 4), WaveEncoding::kUnplayable, 512, 16},
      {"six channels", FormatBody(1, 6, 48000, 12, 16), WaveEncoding::kUnplayable, 12, 16},
      {"extensible without its subformat", short_extensible, WaveEncoding::kUnplayable, 8, 16},
  };
  for (const Case& c : cases) {
    const WaveFileFormat f = ReadWaveFileFormat(c.body);
    EXPECT_EQ(f.encoding, c.encoding) << c.what;
    EXPECT_EQ(f.FrameSize(), c.frame) << c.what;
    EXPECT_EQ(f.DeviceBits(), c.device_bits) << c.what;
  }
}

TEST(WaveFileFormat, DescribesTheFormatForMessages) {
  EXPECT_EQ(DescribeWaveFileFormat(ReadWaveFileFormat(FormatBody(0x11, 1, 22050, 512, 4))),
            "IMA ADPCM, 4 bits, 1 channel, 22050 samples a second");
  // An unnamed tag is printed in decimal: 0x1234 is 4660.
  EXPECT_EQ(DescribeWaveFileFormat(ReadWaveFileFormat(FormatBody(0x1234, 2, 8000, 4, 16))),
            "format 4660, 16 bits, 2 channels, 8000 samples a second");
}

TEST(ConvertForDevice, DecodesTheCompandedLawsAsTheStandardDoes) {
  const WaveFileFormat mu = ReadWaveFileFormat(FormatBody(7, 1, 8000, 1, 8));
  // Both mu-law zeros, 0xFF and 0x7F, give 0. Code 0xEF inverts to 0x10, segment 1: 132 << 1 =
  // 264, less the bias 132, is 132.
  EXPECT_EQ(Convert(mu, {0xFF, 0x7F, 0x00, 0x80, 0xEF, 0x6F}),
            (std::vector<int16_t>{0, 0, -32124, 32124, 132, -132}));
  const WaveFileFormat a = ReadWaveFileFormat(FormatBody(6, 1, 8000, 1, 8));
  // A-law has no zero: its smallest codes, 0xD5 and 0x55, give 8 and -8.
  EXPECT_EQ(Convert(a, {0xD5, 0x55, 0xAA, 0x2A}), (std::vector<int16_t>{8, -8, 32256, -32256}));
}

TEST(ConvertForDevice, KeepsTheTopSixteenBitsOfWideAndFloatSamples) {
  const WaveFileFormat pcm24 = ReadWaveFileFormat(FormatBody(1, 2, 48000, 6, 24));
  // Two frames, left then right: 0x123456, -1, 0x7FFFFF, 0x800000.
  EXPECT_EQ(Convert(pcm24, {0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0x80}),
            (std::vector<int16_t>{0x1234, -1, 32767, -32768}));
  const WaveFileFormat pcm32 = ReadWaveFileFormat(FormatBody(1, 1, 48000, 4, 32));
  EXPECT_EQ(Convert(pcm32, {0x78, 0x56, 0x34, 0x12}), (std::vector<int16_t>{0x1234}));

  const WaveFileFormat f32 = ReadWaveFileFormat(FormatBody(3, 1, 48000, 4, 32));
  const float values[] = {0.5f, -1.0f, 2.0f, 0.0f};
  std::vector<uint8_t> floats(sizeof values);
  // The bytes are copied in the host's order while the decoder reads them as little-endian, so the
  // expected values hold on a little-endian host.
  std::memcpy(floats.data(), values, sizeof values);
  // 0.5 * 32767 = 16383.5 rounds away from zero to 16384, and 2.0 is clamped to full scale.
  EXPECT_EQ(Convert(f32, floats), (std::vector<int16_t>{16384, -32767, 32767, 0}));
  const WaveFileFormat f64 = ReadWaveFileFormat(FormatBody(3, 1, 48000, 8, 64));
  std::vector<uint8_t> doubles(8);
  const double half = -0.25;
  std::memcpy(doubles.data(), &half, 8);
  // -0.25 * 32767 = -8191.75, which rounds to -8192.
  EXPECT_EQ(Convert(f64, doubles), (std::vector<int16_t>{-8192}));
}

TEST(ConvertForDevice, TakesWholeFramesOnlyAndStopsWhereTheOutputIsFull) {
  const WaveFileFormat pcm24 = ReadWaveFileFormat(FormatBody(1, 2, 48000, 6, 24));
  std::vector<uint8_t> out(100);
  // One frame and half of another: one frame written.
  EXPECT_EQ(ConvertForDevice(pcm24, std::vector<uint8_t>(9, 1), out), 4u);
  std::vector<uint8_t> small(6);
  // The input holds 10 frames, but 6 output bytes have room for only one device frame of 4.
  EXPECT_EQ(ConvertForDevice(pcm24, std::vector<uint8_t>(60, 1), small), 4u);
  const WaveFileFormat pcm16 = ReadWaveFileFormat(FormatBody(1, 2, 48000, 4, 16));
  // 10 bytes hold two whole 4-byte frames; the copying path must leave out the last 2 bytes just
  // as the decoding path does.
  EXPECT_EQ(ConvertForDevice(pcm16, std::vector<uint8_t>(10, 1), out), 8u);
  const WaveFileFormat adpcm = ReadWaveFileFormat(FormatBody(0x11, 1, 22050, 512, 4));
  // The input holds two whole 512-byte frames, so the 0 comes from the encoding and not from a
  // lack of data.
  EXPECT_EQ(ConvertForDevice(adpcm, std::vector<uint8_t>(1024, 1), out), 0u);
}

}  // namespace
}  // namespace zb
