#include "platform/audio/wave_recorder.h"

#include <gtest/gtest.h>

namespace zb::platform {
namespace {

TEST(PcmConverter, ConvertsBitsChannelsAndRates) {
  struct Case {
    WaveFormat from;
    std::vector<uint8_t> in;
    WaveFormat to;
    std::vector<uint8_t> out;
  };
  const Case cases[] = {
      // The same format passes unchanged, without a trailing half frame.
      {{16000, 16, 1}, {1, 2, 3, 4, 5}, {16000, 16, 1}, {1, 2, 3, 4}},
      {{11025, 8, 1}, {0, 128, 255}, {11025, 16, 1}, {0x00, 0x80, 0x00, 0x00, 0x00, 0x7F}},
      {{11025, 8, 1}, {200}, {11025, 8, 2}, {200, 200}},
      {{11025, 8, 2}, {100, 200}, {11025, 8, 1}, {150}},
      // Doubling the rate puts the mean between two frames; the half frame
      // after the last waits for more.
      {{11025, 8, 1}, {100, 200}, {22050, 8, 1}, {100, 150, 200}},
  };
  for (const Case& c : cases) {
    PcmConverter converter;
    std::vector<uint8_t> out;
    converter.Convert(c.from, c.in, c.to, out);
    EXPECT_EQ(out, c.out);
  }
}

TEST(PcmConverter, BlocksOfOneStreamJoinWithoutAStep) {
  PcmConverter converter;
  std::vector<uint8_t> first, second;
  const WaveFormat from{11025, 8, 1}, to{22050, 8, 1};
  converter.Convert(from, std::vector<uint8_t>{100, 120}, to, first);
  converter.Convert(from, std::vector<uint8_t>{140, 160}, to, second);
  // The frame between the blocks' 120 and 140 comes with the second block.
  EXPECT_EQ(first.size(), 3u);
  EXPECT_EQ(second.size(), 4u);
  std::vector<uint8_t> all(first);
  all.insert(all.end(), second.begin(), second.end());
  EXPECT_EQ(all[0], 100);
  EXPECT_EQ(all[2], 120);
  EXPECT_EQ(all[3], 130);
  EXPECT_EQ(all[4], 140);
}

}  // namespace
}  // namespace zb::platform
