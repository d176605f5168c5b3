/*
 * Checks the recorder by the files it leaves in a temporary folder, and the converter by the bytes
 * it returns. The WAV file is read back while the recorder still holds it open, so the tests also
 * rely on each sound being flushed at once. A file-size limit plays the part of a full disk; where
 * the system has none, those tests are skipped.
 */
#include "platform/audio/wave_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/odd_files.h"
#include "tests/temp_folder.h"

namespace zb::platform {
namespace {

namespace fs = std::filesystem;
using zb::testing::FileSizeLimit;
using zb::testing::ReadBytes;
using zb::testing::TempFolder;

uint32_t Le32At(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  // Starts at the highest byte, since the number is stored low byte first. The cast keeps a byte
  // of 0x80 or more from being extended as a negative char.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
  return v;
}

// Only the given names are in the folder: no temporary file is left.
std::vector<std::string> Names(const TempFolder& d) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(d.path())) {
    names.push_back(entry.path().filename().string());
  }
  // A folder is listed in no particular order, so the names are sorted to be comparable.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WaveRecorder, AFreshRecordingReplacesTheOldOneWhole) {
  TempFolder d;
  d.Write("out.wav", "old recording");
  d.Write("out.wav.log", "old log\n");
  std::string why;
  auto recorder = WaveRecorder::Create(d / "out.wav", why);
  ASSERT_TRUE(recorder) << why;
  // An empty recording until the first sound.
  std::string wav = ReadBytes(d / "out.wav");
  ASSERT_EQ(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(Le32At(wav, 40), 0u);
  EXPECT_EQ(ReadBytes(d / "out.wav.log"), "");
  const std::vector<uint8_t> samples(100, 0x80);
  recorder->Append(WaveFormat{}, samples);
  // The recorder is still alive here: 44 + 100 bytes must be on disk without closing it.
  wav = ReadBytes(d / "out.wav");
  EXPECT_EQ(wav.size(), 144u);
  EXPECT_EQ(Le32At(wav, 40), 100u);
  EXPECT_EQ(ReadBytes(d / "out.wav.log"), "11025 8 1 100\n");
  EXPECT_EQ(Names(d), (std::vector<std::string>{"out.wav", "out.wav.log"}));
}

TEST(WaveRecorder, ANameThatIsNotARegularFileIsRefused) {
  TempFolder d;
  zb::testing::HangGuard guard;
  std::string why;
#if !defined(_WIN32)
  // Windows has no FIFOs and no device of that name.
  const fs::path fifo = d / "out.wav";
  // Opening a FIFO for writing blocks until a reader comes, so Create has to refuse it without
  // waiting.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(WaveRecorder::Create(fifo, why));
  EXPECT_EQ(why, "cannot write " + fifo.string() + ": a FIFO, not a file");
  EXPECT_FALSE(WaveRecorder::Create("/dev/full", why));
  EXPECT_EQ(why, "cannot write /dev/full: a device, not a file");
#endif
  fs::create_directories(d / "folder.wav");
  EXPECT_FALSE(WaveRecorder::Create(d / "folder.wav", why));
  EXPECT_EQ(why, "cannot write " + (d / "folder.wav").string() + ": a folder, not a file");
}

TEST(WaveRecorder, ARecordingThatCannotBeStartedLeavesTheOldOne) {
  if (!FileSizeLimit::Supported()) GTEST_SKIP() << "no file-size limit here to fill the disk";
  TempFolder d;
  d.Write("out.wav", "old recording");
  std::string why;
  {
    FileSizeLimit limit(20);  // the header does not fit
    EXPECT_FALSE(WaveRecorder::Create(d / "out.wav", why));
  }
  // rfind from position 0 tests for a prefix; the system's own error text after it is left open.
  EXPECT_EQ(why.rfind("cannot write " + (d / "out.wav").string() + ": cannot be written: ", 0), 0u)
      << why;
  EXPECT_EQ(ReadBytes(d / "out.wav"), "old recording");
  // No log appears either, because Create starts it only once the WAV file is in place.
  EXPECT_EQ(Names(d), (std::vector<std::string>{"out.wav"}));
}

TEST(WaveRecorder, AFailedWriteIsSaidOnceAndTheFileKeepsTheSoundsWrittenWhole) {
  if (!FileSizeLimit::Supported()) GTEST_SKIP() << "no file-size limit here to fill the disk";
  TempFolder d;
  std::string why;
  auto recorder = WaveRecorder::Create(d / "out.wav", why);
  ASSERT_TRUE(recorder) << why;
  const std::vector<uint8_t> samples(1000, 0x80);
  ::testing::internal::CaptureStderr();
  {
    // The limit is 2544 bytes: the first sound ends at 1044, the second at 2044, and the third
    // would need 3044. It fails, and the two after it are not tried.
    FileSizeLimit limit(44 + 2500);  // two sounds and a half
    for (int i = 0; i < 5; ++i) recorder->Append(WaveFormat{}, samples);
  }
  // The limit is gone by now, so this write could succeed; it must still be ignored, or the
  // recording would have a gap.
  recorder->Append(WaveFormat{}, samples);  // the recording has ended
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "record: cannot write " + (d / "out.wav").string() +
                      ": File too large; the recording ends here\n");
  const std::string wav = ReadBytes(d / "out.wav");
  EXPECT_EQ(wav.size(), 44u + 2000u);
  // Both lengths in the header must match the cut file, not the sound that failed.
  EXPECT_EQ(Le32At(wav, 40), 2000u);
  EXPECT_EQ(Le32At(wav, 4), 36u + 2000u);
}

TEST(PcmConverter, ConvertsBitsChannelsAndRates) {
  struct Case {
    WaveFormat from;
    std::vector<uint8_t> in;
    WaveFormat to;
    std::vector<uint8_t> out;
  };
  // Mono 200 fills both stereo channels. Stereo 100 and 200 lie at -28 and 72 around the middle
  // 128; their mean 22 gives 150. In 16 bits, 255 becomes 127 * 256 = 0x7F00.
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
    // A new converter for each case, so that no position carries over.
    PcmConverter converter;
    std::vector<uint8_t> out;
    converter.Convert(c.from, c.in, c.to, out);
    EXPECT_EQ(out, c.out);
  }
}

// Doubling the rate, the first block gives 100, 110, 120 and stops, as the next frame needs a
// right neighbour. The second begins with that frame, (120 + 140) / 2 = 130, then gives 140, 150,
// 160.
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
