/*
 * Checks the voice file formats in memory, with no file read or written. Each writer's output is
 * fed to its reader, WaveFileBytes into ParseWaveFile and MakeInventory into ParseIndex. Some raw
 * bytes are compared as well, since a round trip alone would pass if both sides shared the same
 * wrong layout.
 */
#include "voices/builder/voice_files.h"

#include <gtest/gtest.h>

namespace zb::voices {
namespace {

TEST(VoiceFiles, WaveFileHasTheCanonicalHeader) {
  const std::vector<uint8_t> samples = {128, 130, 126, 255, 1};
  const auto bytes = WaveFileBytes(samples, 11025);
  ASSERT_EQ(bytes.size(), 44u + samples.size());
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(bytes[4], 36 + 5);  // RIFF size, little-endian
  EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 44, bytes.end()), samples);
  const auto info = ParseWaveFile(bytes);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->channels, 1);
  EXPECT_EQ(info->rate, 11025);
  EXPECT_EQ(info->bits, 8);
  EXPECT_EQ(info->samples, samples);
  // One byte short of the header, so the parser has to check the size before it trusts the fields.
  EXPECT_FALSE(ParseWaveFile(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 43)));
}

TEST(VoiceFiles, InventoryIndexIsSortedWithShorterNamesFirst) {
  // The units are given out of order, and $A and $K are prefixes of other names, so both sorting
  // rules are exercised.
  const auto inventory = MakeInventory({{"$KA", {1, 2, 3}},
                                        {"$K", {4}},
                                        {"$ATIL", {5, 6}},
                                        {"$A", {7, 8, 9, 10}},
                                        {"$KACIRC", {11}}});
  ASSERT_TRUE(inventory);
  ASSERT_EQ(inventory->index.size(), 5 * kIndexRecordSize);
  const auto records = ParseIndex(inventory->index);
  const std::vector<std::string> names = {"$A", "$ATIL", "$K", "$KA", "$KACIRC"};
  const std::vector<uint32_t> lengths = {4, 2, 1, 3, 1};
  // Each offset is the sum of the lengths before it in sorted order: 0, 4, 4+2=6, 6+1=7, 7+3=10.
  const std::vector<uint32_t> offsets = {0, 4, 6, 7, 10};
  ASSERT_EQ(records.size(), names.size());
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].name, names[i]);
    EXPECT_EQ(records[i].length, lengths[i]);
    EXPECT_EQ(records[i].offset, offsets[i]);
  }
  EXPECT_EQ(inventory->data, (std::vector<uint8_t>{7, 8, 9, 10, 5, 6, 4, 1, 2, 3, 11}));
  // The record's bytes: length, name padded to 8, 16-bit length, 32-bit offset.
  const std::vector<uint8_t> third(inventory->index.begin() + 2 * kIndexRecordSize,
                                   inventory->index.begin() + 3 * kIndexRecordSize);
  EXPECT_EQ(third, (std::vector<uint8_t>{2, '$', 'K', 0, 0, 0, 0, 0, 0, 1, 0, 6, 0, 0, 0}));
}

TEST(VoiceFiles, InventoryRefusesWhatTheIndexCannotHold) {
  EXPECT_FALSE(MakeInventory({{"$TCHACIRC", {1}}}));                   // 9 characters
  EXPECT_FALSE(MakeInventory({{"$A", {1}}, {"$A", {2}}}));             // twice
  EXPECT_FALSE(MakeInventory({{"$A", std::vector<uint8_t>(65536)}}));  // 16-bit length
  // The largest 16-bit value, one byte below the refused length, so the limit itself must still
  // pass.
  EXPECT_TRUE(MakeInventory({{"$A", std::vector<uint8_t>(65535)}}));
}

}  // namespace
}  // namespace zb::voices
