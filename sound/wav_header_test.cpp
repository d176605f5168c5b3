/*
 * Checks the header writer byte for byte and the parser against a table of images, both accepted
 * and refused. The expected bytes are put together from Le32 and PcmFormatBody, not by
 * MakeWaveHeader, so an error in the writer cannot carry over into the parser's cases.
 */
#include "sound/wav_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/testing/recorded_sound.h"

namespace zb {
namespace {

using zb::testing::Le32;
using zb::testing::PcmFormatBody;

// Le32 gives strings with zero bytes inside; copying by iterators keeps them, where a C string
// would end at the first.
std::vector<uint8_t> Bytes(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

// The 0xAA fill would show through in a byte the writer skipped. The RIFF size expected is 256 +
// 36 = 292.
TEST(WaveHeader, MakeWaveHeaderFor256Bytes) {
  std::vector<uint8_t> buffer(44, 0xAA);
  MakeWaveHeader(buffer, 256, 11025, 8, 1);
  const std::string expected = std::string("RIFF") + Le32(292) + "WAVEfmt " + Le32(16) +
                               PcmFormatBody(11025, 8, 1) + "data" + Le32(256);
  EXPECT_EQ(buffer, Bytes(expected));
  // Too short a buffer is left alone.
  std::vector<uint8_t> small(43, 0xAA);
  MakeWaveHeader(small, 256, 11025, 8, 1);
  EXPECT_EQ(small, std::vector<uint8_t>(43, 0xAA));
}

TEST(WaveHeader, ParsesImagesAsTheirChunksAreWalked) {
  // Shared by all the cases, which is why the loop below can expect one rate, depth and channel
  // count.
  const std::string fmt = PcmFormatBody(16000, 16, 1);
  struct Case {
    const char* what;
    std::string image;
    bool parses;
    std::string samples;
  };
  // In the odd-chunk case the walk resumes at the zero byte, so the id is off by one and the size
  // is read as 'a', 1, 0, 0, which is 353. Only 2 bytes remain, and the image is refused.
  const Case cases[] = {
      {"canonical", "RIFF" + Le32(40) + "WAVEfmt " + Le32(16) + fmt + "data" + Le32(4) + "abcd",
       true, "abcd"},
      {"lower-case ids, bytes 4 to 11 not examined",
       "riff" + Le32(0) + "xxxxfmt " + Le32(16) + fmt + "DATA" + Le32(2) + "ab", true, "ab"},
      {"an even chunk before data",
       "RIFF" + Le32(0) + "WAVEfmt " + Le32(16) + fmt + "LIST" + Le32(2) + "zz" + "data" + Le32(1) +
           "q",
       true, "q"},
      {"a longer format chunk",
       "RIFF" + Le32(0) + "WAVEfmt " + Le32(18) + fmt + "xx" + "data" + Le32(1) + "q", true, "q"},
      {"samples cut at the image's end",
       "RIFF" + Le32(0) + "WAVEfmt " + Le32(16) + fmt + "data" + Le32(100) + "abc", true, "abc"},
      {"an odd chunk before data (no pad byte is skipped)",
       "RIFF" + Le32(0) + "WAVEfmt " + Le32(16) + fmt + "junk" + Le32(1) + "z" +
           std::string(1, '\0') + "data" + Le32(1) + "q",
       false, ""},
      {"no data chunk", "RIFF" + Le32(0) + "WAVEfmt " + Le32(16) + fmt + "LIST" + Le32(0), false,
       ""},
      {"not RIFF", "RIFX" + Le32(0) + "WAVEfmt " + Le32(16) + fmt + "data" + Le32(1) + "q", false,
       ""},
      {"format chunk too short", "RIFF" + Le32(0) + "WAVEfmt " + Le32(14) + fmt + "data" + Le32(0),
       false, ""},
      {"too short", "RIFF", false, ""},
  };
  for (const Case& c : cases) {
    // Kept in a variable because wave->samples points into these bytes until the end of the round.
    const auto bytes = Bytes(c.image);
    const auto wave = ParseWaveImage(bytes);
    ASSERT_EQ(wave.has_value(), c.parses) << c.what;
    if (!wave) continue;
    EXPECT_EQ(wave->rate, 16000u) << c.what;
    EXPECT_EQ(wave->bits, 16) << c.what;
    EXPECT_EQ(wave->channels, 1) << c.what;
    EXPECT_EQ(std::string(wave->samples.begin(), wave->samples.end()), c.samples) << c.what;
  }
}

}  // namespace
}  // namespace zb
