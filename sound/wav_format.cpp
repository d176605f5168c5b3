/*
 * Classifies the format body of a WAV file and turns the samples that follow it into what the
 * device plays. ReadWaveFileFormat comes first, since it derives the sample size and encoding that
 * ConvertForDevice uses for its strides and its choice of decoder. The conversion then either
 * copies frames unchanged or passes each sample through DecodeSample. No state is kept between
 * calls, so a file can be converted piece by piece as long as each piece starts on a frame
 * boundary.
 */
#include "sound/wav_format.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "sound/wav_header.h"

namespace zb {
namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagALaw = 6;
constexpr uint16_t kTagMuLaw = 7;
constexpr uint16_t kTagExtensible = 0xFFFE;

// G.711 expansions to 16-bit linear.
int16_t MuLawToLinear(uint8_t code) {
  // Mu-law bytes are stored inverted. The bias 0x84 goes in before the segment shift and comes off
  // after it: code 0x00 inverts to 0xFF, giving 252 << 7 = 32256, and the set sign bit makes it
  // 132 - 32256 = -32124.
  const int u = static_cast<uint8_t>(~code);
  int t = ((u & 0x0F) << 3) + 0x84;
  t <<= (u & 0x70) >> 4;
  return static_cast<int16_t>((u & 0x80) ? 0x84 - t : t - 0x84);
}

int16_t ALawToLinear(uint8_t code) {
  // A-law stores every other bit flipped, and unlike mu-law a set sign bit means positive. Code
  // 0xAA becomes 0xFF: 240 + 0x108 = 504, shifted left by 6, gives 32256.
  const int a = code ^ 0x55;
  int t = (a & 0x0F) << 4;
  const int segment = (a & 0x70) >> 4;
  // Segment 0 has no implied leading bit, so it gets only the half step of 8; the others add 0x100
  // as well.
  if (segment == 0) {
    t += 8;
  } else {
    t += 0x108;
    t <<= segment - 1;
  }
  return static_cast<int16_t>((a & 0x80) ? t : -t);
}

int16_t FromUnit(double x) {
  // The clamp would let a NaN through, and lround has no defined result for one.
  if (!(x == x)) return 0;  // NaN
  // Clamping first makes values beyond full scale saturate instead of wrapping in the cast. The
  // scale is symmetric, so -1.0 gives -32767.
  return static_cast<int16_t>(std::lround(std::clamp(x, -1.0, 1.0) * 32767.0));
}

int16_t DecodeSample(const WaveFileFormat& f, const uint8_t* s) {
  switch (f.encoding) {
    case WaveEncoding::kPcm16:
      return static_cast<int16_t>(s[0] | (s[1] << 8));
    case WaveEncoding::kPcmWide: {
      // Left-justified: the top two bytes are the 16 most significant bits.
      const size_t top = f.sample_size - 2;
      // With 3-byte samples top is 1: bytes 1 and 2 are kept and byte 0 is dropped without
      // rounding.
      return static_cast<int16_t>(s[top] | (s[top + 1] << 8));
    }
    case WaveEncoding::kFloat32: {
      const uint32_t v = s[0] | (s[1] << 8) | (s[2] << 16) | (static_cast<uint32_t>(s[3]) << 24);
      return FromUnit(std::bit_cast<float>(v));
    }
    case WaveEncoding::kFloat64: {
      uint64_t v = 0;
      for (int i = 7; i >= 0; --i) v = (v << 8) | s[i];
      return FromUnit(std::bit_cast<double>(v));
    }
    case WaveEncoding::kMuLaw:
      return MuLawToLinear(s[0]);
    case WaveEncoding::kALaw:
      return ALawToLinear(s[0]);
    // 8-bit PCM does not get here, because ConvertForDevice copies it as it is.
    default:
      return 0;
  }
}

WaveEncoding EncodingOf(uint16_t tag, uint16_t sample_size) {
  switch (tag) {
    case kTagPcm:
      // The container size decides, not the bit count: 12 bits held in 2 bytes are kPcm16.
      if (sample_size == 1) return WaveEncoding::kPcm8;
      if (sample_size == 2) return WaveEncoding::kPcm16;
      return WaveEncoding::kPcmWide;
    case kTagFloat:
      if (sample_size == 4) return WaveEncoding::kFloat32;
      if (sample_size == 8) return WaveEncoding::kFloat64;
      return WaveEncoding::kUnplayable;
    case kTagMuLaw:
      return sample_size == 1 ? WaveEncoding::kMuLaw : WaveEncoding::kUnplayable;
    case kTagALaw:
      return sample_size == 1 ? WaveEncoding::kALaw : WaveEncoding::kUnplayable;
    default:
      return WaveEncoding::kUnplayable;
  }
}

const char* TagName(uint16_t tag) {
  switch (tag) {
    case kTagPcm:
      return "PCM";
    case 2:
      return "MS ADPCM";
    case kTagFloat:
      return "floating point";
    case kTagALaw:
      return "A-law";
    case kTagMuLaw:
      return "mu-law";
    case 0x11:
      return "IMA ADPCM";
    case 0x31:
      return "GSM 6.10";
    case 0x55:
      return "MPEG layer 3";
    case kTagExtensible:
      return "extensible";
    default:
      return nullptr;
  }
}

}  // namespace

WaveFileFormat ReadWaveFileFormat(std::span<const uint8_t> body) {
  WaveFileFormat f;
  if (body.size() < 16) return f;
  f.tag = ReadLe16(body, 0);
  f.channels = ReadLe16(body, 2);
  f.rate = ReadLe32(body, 4);
  const uint16_t block_align = ReadLe16(body, 12);
  f.bits = ReadLe16(body, 14);
  bool known = true;
  if (f.tag == kTagExtensible) {
    // The subformat's GUID begins with the plain format tag.
    known = body.size() >= 40;
    if (known) {
      f.tag = ReadLe16(body, 24);
      if (const uint16_t valid = ReadLe16(body, 18); valid != 0 && valid <= f.bits) f.bits = valid;
    }
  }
  // The container: the block align's share of one channel when it holds the
  // bits, else the bits rounded up to whole bytes (writers that left the
  // block align 0).
  const uint16_t rounded = static_cast<uint16_t>((f.bits + 7) / 8);
  f.sample_size = rounded;
  // With 24 valid bits and a stereo block align of 8, rounded is 3 and 8 / 2 = 4 holds it, so
  // samples lie 4 bytes apart. Testing channels first avoids dividing by zero.
  if (f.channels != 0 && block_align % f.channels == 0 && block_align / f.channels >= rounded) {
    f.sample_size = static_cast<uint16_t>(block_align / f.channels);
  }
  const bool channels_fit = f.channels == 1 || f.channels == 2;
  f.encoding = (known && channels_fit && f.sample_size >= 1 && f.sample_size <= 8)
                   ? EncodingOf(f.tag, f.sample_size)
                   : WaveEncoding::kUnplayable;
  return f;
}

std::string DescribeWaveFileFormat(const WaveFileFormat& f) {
  const char* name = TagName(f.tag);
  std::string text = name ? name : "format " + std::to_string(f.tag);
  text += ", " + std::to_string(f.bits) + " bits, " + std::to_string(f.channels) +
          (f.channels == 1 ? " channel, " : " channels, ") + std::to_string(f.rate) +
          " samples a second";
  return text;
}

size_t ConvertForDevice(const WaveFileFormat& f, std::span<const uint8_t> in,
                        std::span<uint8_t> out) {
  // A frame size of 0 would be a divisor in the next step.
  if (f.encoding == WaveEncoding::kUnplayable || f.FrameSize() == 0) return 0;
  const size_t frames = std::min(in.size() / f.FrameSize(), out.size() / f.DeviceFrameSize());
  if (f.PlaysAsItIs()) {
    const size_t n = frames * f.FrameSize();
    std::copy_n(in.begin(), n, out.begin());
    return n;
  }
  const size_t samples = frames * f.channels;
  for (size_t i = 0; i < samples; ++i) {
    const int16_t v = DecodeSample(f, in.data() + i * f.sample_size);
    out[2 * i] = static_cast<uint8_t>(v & 0xFF);
    out[2 * i + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
  }
  return samples * 2;
}

}  // namespace zb
