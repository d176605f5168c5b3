#include "console/tones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"
#include "sound/wav_header.h"
#include "tests/temp_folder.h"

namespace zb {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

uint32_t DataLength(const std::vector<uint8_t>& image) {
  return ReadLe32(image, 40);
}

TEST(ToneImage, EightHundredHertzHasPeriodsOfThirteenPlacedFromTheirNumber) {
  const std::vector<uint8_t> image = MakeToneImage(800);
  ASSERT_EQ(image.size(), 11071u);
  // P = 11025 div 800 = 13, h = 6; the periods start at 44 + n * 11025 div
  // 800 while that is at most 11025 - 13, the last at n = 795.
  std::vector<uint32_t> starts;
  for (uint32_t n = 0; 44 + n * 11025 / 800 <= 11025 - 13; ++n)
    starts.push_back(44 + n * 11025 / 800);
  ASSERT_EQ(starts.size(), 796u);
  EXPECT_EQ(starts[1], 57u);                    // 44 + 13
  EXPECT_EQ(starts[2], 71u);                    // 44 + 27: a period of 14, so no drift
  const uint32_t end = 44 + 796 * 11025 / 800;  // the start that no longer fits
  ASSERT_EQ(end, 11013u);
  EXPECT_EQ(DataLength(image), end - 44);
  for (size_t i = 0; i + 1 < starts.size(); ++i) {
    const uint32_t s = starts[i];
    for (uint32_t k = s; k < s + 6; ++k)
      ASSERT_EQ(image[k], 0x60) << "period " << i << " byte " << k;
    for (uint32_t k = s + 6; k < starts[i + 1]; ++k) {
      ASSERT_EQ(image[k], 0xA0) << "period " << i << " byte " << k;
    }
  }
  // The last period is high up to the byte before the end, which is silent.
  const uint32_t last = starts.back();
  for (uint32_t k = last; k < last + 6; ++k) EXPECT_EQ(image[k], 0x60) << k;
  for (uint32_t k = last + 6; k < end - 1; ++k) EXPECT_EQ(image[k], 0xA0) << k;
  EXPECT_EQ(image[end - 1], 0x80);
}

TEST(ToneImage, HasTheCanonicalHeaderOfItsData) {
  const std::vector<uint8_t> image = MakeToneImage(800);
  const std::string header(image.begin(), image.begin() + 44);
  const uint32_t data = 10969;
  const std::string expected = std::string("RIFF") + std::string("\xFD\x2A\x00\x00", 4) + "WAVE" +
                               "fmt " + std::string("\x10\x00\x00\x00", 4) +
                               std::string("\x01\x00\x01\x00", 4) +  // PCM, mono
                               std::string("\x11\x2B\x00\x00", 4) +  // 11025 per second
                               std::string("\x11\x2B\x00\x00", 4) +  // 11025 bytes per second
                               std::string("\x01\x00\x08\x00", 4) +  // align 1, 8 bits
                               "data" + std::string("\xD9\x2A\x00\x00", 4);  // 10969
  EXPECT_EQ(header, expected);
  EXPECT_EQ(ReadLe32(image, 4), data + 36);
}

TEST(ToneImage, EveryFrequencyStaysWithinTheBuffer) {
  struct Case {
    uint16_t frequency;
    uint32_t data;
  };
  const Case cases[] = {
      {100, 10914},
      {400, 10969},
      {1600, 10976},
      {2, 5512},
      // No period fits into the second: no samples.
      {1, 0},
      {0, 0},
      // Periods of one sample and of none: a steady level, still bounded.
      {11025, 10981},
      {65535, 10982},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> image = MakeToneImage(c.frequency);
    ASSERT_EQ(image.size(), 11071u) << c.frequency;
    EXPECT_EQ(DataLength(image), c.data) << c.frequency;
    EXPECT_EQ(ReadLe32(image, 4), c.data + 36) << c.frequency;
    if (c.data > 0) {
      EXPECT_EQ(image[44 + c.data - 1], 0x80) << c.frequency;
    }
  }
}

class Tone : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::UseVirtualClock();
    ASSERT_TRUE(platform::SelectAudioBackend("record:" + (dir_ / "out.wav").string()));
  }
  void TearDown() override {
    ConsoleStopTone();
    platform::SelectAudioBackend("null");
  }
  std::string Log() const { return ReadBytes(dir_ / "out.wav.log"); }
  TempFolder dir_;
};

TEST_F(Tone, PlaysItsImageLoopingUntilStopped) {
  ConsoleStartTone(800);
  EXPECT_TRUE(platform::LoopingSoundPlaying());
  const std::vector<uint8_t> image = MakeToneImage(800);
  EXPECT_EQ(std::vector<uint8_t>(ToneImage().begin(), ToneImage().end()), image);
  // The device keeps one pass of the samples of the header's data length.
  EXPECT_EQ(Log(), "loop 11025 8 1 10969\n");
  EXPECT_EQ(ReadBytes(dir_ / "out.wav").substr(44),
            std::string(image.begin() + 44, image.begin() + 44 + 10969));
  ConsoleStopTone();
  EXPECT_FALSE(platform::LoopingSoundPlaying());
  EXPECT_TRUE(ToneImage().empty());
  EXPECT_EQ(Log(), "loop 11025 8 1 10969\nloop stop\n");
}

TEST_F(Tone, TwoStartsInARowLeaveTheSecondTone) {
  ConsoleStartTone(800);
  ConsoleStartTone(100);
  EXPECT_TRUE(platform::LoopingSoundPlaying());
  EXPECT_EQ(std::vector<uint8_t>(ToneImage().begin(), ToneImage().end()), MakeToneImage(100));
  EXPECT_EQ(Log(), "loop 11025 8 1 10969\nloop stop\nloop 11025 8 1 10914\n");
}

TEST_F(Tone, StopWithoutAToneDoesNothing) {
  ConsoleStopTone();
  EXPECT_FALSE(platform::LoopingSoundPlaying());
  EXPECT_EQ(Log(), "");
  // Frequency 0 only stops the tone that plays.
  ConsoleStartTone(400);
  ConsoleStartTone(0);
  EXPECT_FALSE(platform::LoopingSoundPlaying());
  EXPECT_TRUE(ToneImage().empty());
  EXPECT_EQ(Log(), "loop 11025 8 1 10969\nloop stop\n");
}

}  // namespace
}  // namespace zb
