/*
 * Checks the conversion, silence, tone and gain against values worked out by hand. WAV input is
 * built in memory, so no files are needed.
 */
#include "speechd_module/module_sound.h"

#include <gtest/gtest.h>

#include <vector>

#include "sound/wav_header.h"

namespace zb::speechd {
namespace {

// Puts a header made by the sound library before the raw data bytes, which must already be in the
// layout that bits and channels describe.
std::vector<uint8_t> Image(std::vector<uint8_t> data, uint32_t rate, uint16_t bits,
                           uint16_t channels) {
  std::vector<uint8_t> image(kWaveHeaderSize);
  MakeWaveHeader(image, static_cast<uint32_t>(data.size()), rate, bits, channels);
  image.insert(image.end(), data.begin(), data.end());
  return image;
}

TEST(ModuleSound, AnyPcmBecomesSixteenBitMonoAt16000) {
  // One second of 8-bit mono at 11025, all at full positive level.
  const auto eight = ConvertWaveImage(Image(std::vector<uint8_t>(11025, 255), 11025, 8, 1));
  ASSERT_TRUE(eight);
  EXPECT_EQ(eight->size(), 16000u);
  EXPECT_EQ(eight->front(), 127 * 256);
  // Stereo 16-bit at 16000: the channels are averaged.
  const std::vector<uint8_t> stereo = {0x00, 0x10, 0x00, 0x30};  // 4096 and 12288
  const auto mixed = ConvertWaveImage(Image(stereo, 16000, 16, 2));
  ASSERT_TRUE(mixed);
  EXPECT_EQ(*mixed, Samples{8192});
  EXPECT_FALSE(ConvertWaveImage(std::vector<uint8_t>(10, 0)));
  // A valid header without data gives an empty result, distinct from the nothing returned for
  // bytes that do not parse.
  EXPECT_TRUE(ConvertWaveImage(Image({}, 8000, 16, 1))->empty());
}

TEST(ModuleSound, SilenceToneAndGain) {
  EXPECT_EQ(Silence(250).size(), 4000u);
  EXPECT_TRUE(Silence(-5).empty());
  const Samples tone = CapitalTone();
  EXPECT_EQ(tone.size(), 960u);
  EXPECT_EQ(tone.front(), 0);
  // A period is 16 samples, so between the fades the peaks come close to the full 8000.
  EXPECT_GT(*std::max_element(tone.begin(), tone.end()), 7000);
  Samples s = {1000, -1000, 30000, -30000};
  ApplyGain(s, 2.0);
  // Doubling 30000 passes the 16-bit range, so both ends saturate instead of wrapping round.
  EXPECT_EQ(s, (Samples{2000, -2000, 32767, -32768}));
  ApplyGain(s, 0.0);
  EXPECT_EQ(s, (Samples{0, 0, 0, 0}));
}

}  // namespace
}  // namespace zb::speechd
