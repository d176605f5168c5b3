#include "sound/wav_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "console_link/testing/fake_console.h"
#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"
#include "platform/system/messages.h"
#include "sound/testing/recorded_sound.h"
#include "sound/wav_header.h"

namespace zb {
namespace {

using zb::testing::FakeConsoleAddInputLine;
using zb::testing::FakeConsoleDelays;
using zb::testing::FakeConsoleKeyCount;
using zb::testing::FakeConsoleLinesRead;
using zb::testing::FakeConsoleOutput;
using zb::testing::FakeConsolePressKey;
using zb::testing::FakeConsoleReset;
using zb::testing::FakeConsoleTypeAt;
using zb::testing::Le32;
using zb::testing::PcmFormatBody;
using zb::testing::RecordedSoundTest;
using Block = zb::testing::LoggedBlock;

struct Format {
  uint32_t rate = 11025;
  uint16_t bits = 8;
  uint16_t channels = 1;
};

// A WAV file's bytes; chunks is put between "fmt " and "data".
std::string WavBytes(const Format& f, const std::string& data, const std::string& chunks = "",
                     bool lower_case = false) {
  const std::string fmt = PcmFormatBody(f.rate, f.bits, f.channels);
  const std::string riff = lower_case ? "riff" : "RIFF";
  return riff + Le32(36 + static_cast<uint32_t>(data.size() + chunks.size())) +
         (lower_case ? "wave" : "WAVE") + (lower_case ? "fmt " : "FMT ") + Le32(16) + fmt + chunks +
         (lower_case ? "data" : "DATA") + Le32(static_cast<uint32_t>(data.size())) + data;
}

std::string Chunk(const std::string& id, const std::string& body) {
  return id + Le32(static_cast<uint32_t>(body.size())) + body;
}

// A tone of 16-bit samples with a clear peak in every period.
std::string Tone16(size_t samples, double period) {
  std::string s;
  for (size_t i = 0; i < samples; ++i) {
    const auto v =
        static_cast<int16_t>(12000 * std::sin(2 * M_PI * static_cast<double>(i) / period));
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  }
  return s;
}

class Player : public RecordedSoundTest {
 protected:
  void SetUp() override {
    RecordedSoundTest::SetUp();
    setenv("ZELBAR_DRIVE_D", dir_.path().c_str(), 1);
  }
  void TearDown() override {
    StopWave();
    unsetenv("ZELBAR_DRIVE_D");
  }

  void WaitUntilHeard() {
    while (WavePlaying()) WaitForWindowMessage();
  }
};

TEST_F(Player, PlaysWaveFilesWhoseChunksCanBeWalked) {
  const std::string data(3000, 'A');
  struct Case {
    const char* what;
    std::string file;
    int result;
    bool heard;
  };
  const Case cases[] = {
      {"lower-case ids", WavBytes({}, data, "", true), 0, true},
      {"an even chunk before data", WavBytes({}, data, Chunk("LIST", "abcd")), 0, true},
      {"a chunk larger than the read buffer",
       WavBytes({}, data, Chunk("junk", std::string(70001, 'j'))), 0, true},
      // Its writer put the pad byte after it, which the walk does not skip.
      {"an odd chunk before data", WavBytes({}, data, Chunk("junk", "abc") + '\0'), -1, false},
      {"not RIFF", "RIFX" + WavBytes({}, data).substr(4), -1, false},
      {"cut in the format", WavBytes({}, data).substr(0, 30), -1, false},
      {"no samples", WavBytes({}, ""), 0, false},
  };
  for (const Case& c : cases) {
    dir_.Write("som/x.wav", c.file);
    const size_t before = Log().size();
    EXPECT_EQ(PlayWaveFile("D:\\SOM\\X.WAV"), c.result) << c.what;
    EXPECT_EQ(Log().size() > before, c.heard) << c.what;
    EXPECT_EQ(QueuedWaveBlocks(), 0) << c.what;
  }
  EXPECT_EQ(PlayWaveFile("d:\\som\\missing.wav"), -1);
}

TEST_F(Player, TheRecordingHoldsTheFilesSamples) {
  // 16-bit blocks are not touched; 8-bit mono ones end on a silent byte.
  const std::string tone = Tone16(11025, 50);
  dir_.Write("tone.wav", WavBytes({22050, 16, 1}, tone));
  const int64_t start = platform::ClockMs();
  EXPECT_EQ(PlayWaveFile("d:\\tone.wav"), 0);
  EXPECT_EQ(Recorded(), tone);
  // Heard: the call returns after the sound's 0.5 s.
  EXPECT_GE(platform::ClockMs() - start, 500);
  EXPECT_EQ(Log(), (std::vector<Block>{{22050, 16, 1, 22050}}));
}

TEST_F(Player, LongDataIsPlayedInPiecesThatNeverLeaveALastPieceUnder256Bytes) {
  struct Case {
    uint32_t size;
    std::vector<uint32_t> pieces;
  };
  const Case cases[] = {
      {65534, {65534}},
      {65534 + 1, {65278, 257}},
      {65534 + 128, {65278, 384}},
      {65534 + 255, {65278, 511}},
      {65534 + 256, {65534, 256}},
      {2 * 65534 + 300, {65534, 65534, 300}},
      {2 * 65534 + 10, {65534, 65278, 266}},
      {100, {256}},  // padded
  };
  for (const Case& c : cases) {
    SetUp();
    dir_.Write("long.wav", WavBytes({}, std::string(c.size, 'A')));
    EXPECT_EQ(PlayWaveFile("d:\\long.wav"), 0);
    std::vector<Block> expected;
    for (uint32_t piece : c.pieces) expected.push_back({11025, 8, 1, piece});
    EXPECT_EQ(Log(), expected) << c.size;
  }
}

TEST_F(Player, ShortEightBitBlocksArePaddedWithSilenceAndEndOnASilentByte) {
  const std::vector<uint8_t> samples(100, 200);
  EXPECT_EQ(PlayPcm(samples, 11025, 8, 1), 0);
  WaitUntilHeard();
  EXPECT_EQ(Recorded(), std::string(99, '\xC8') + std::string(157, '\x80'));
  // Other formats are padded with their own silence, the data left as it is.
  const std::vector<uint8_t> words(10, 0x11);
  EXPECT_EQ(PlayPcm(words, 11025, 16, 1), 0);
  WaitUntilHeard();
  EXPECT_EQ(Log().back(), (Block{11025, 16, 1, 256}));
  // The 16-bit block was recorded into the first block's 8-bit format.
  EXPECT_EQ(Recorded().size(), 256u + 128u);
}

TEST_F(Player, RapidinhoPlaysAtOneAndAHalfTimesTheRate) {
  SetRapidinho(true);
  dir_.Write("x.wav", WavBytes({11025, 8, 1}, std::string(1000, 'A')));
  EXPECT_EQ(PlayWaveFile("d:\\x.wav"), 0);
  EXPECT_EQ(Log(), (std::vector<Block>{{16537, 8, 1, 1000}}));
}

TEST_F(Player, CortafalaShortensMonoSpeechOnly) {
  SetCortafala(true);
  const std::string tone = Tone16(16000, 160);
  dir_.Write("mono16.wav", WavBytes({16000, 16, 1}, tone));
  EXPECT_EQ(PlayWaveFile("d:\\mono16.wav"), 0);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].rate, 16000u);
  EXPECT_EQ(Log()[0].bits, 8u);       // played as 8-bit
  EXPECT_LT(Log()[0].bytes, 16000u);  // and shorter
  EXPECT_GT(Log()[0].bytes, 4000u);

  dir_.Write("stereo.wav", WavBytes({16000, 16, 2}, tone));
  EXPECT_EQ(PlayWaveFile("d:\\stereo.wav"), 0);
  EXPECT_EQ(Log().back(), (Block{16000, 16, 2, 32000}));

  // Under 1000 samples a block is only made 8-bit.
  const std::string short_tone = Tone16(600, 160);
  dir_.Write("short.wav", WavBytes({16000, 16, 1}, short_tone));
  EXPECT_EQ(PlayWaveFile("d:\\short.wav"), 0);
  EXPECT_EQ(Log().back(), (Block{16000, 8, 1, 600}));
}

TEST_F(Player, AKeyStopsPlayWaveFileAndStaysWaiting) {
  dir_.Write("long.wav", WavBytes({}, std::string(3 * 11025, 'A')));
  const int64_t start = platform::ClockMs();
  FakeConsoleTypeAt(start + 1000, 'x');
  EXPECT_EQ(PlayWaveFile("d:\\long.wav"), 0);
  EXPECT_EQ(platform::ClockMs() - start, 1000);
  EXPECT_EQ(FakeConsoleKeyCount(), 1u);
  EXPECT_EQ(QueuedWaveBlocks(), 0);
  // With the key still waiting, nothing more is played.
  const size_t blocks = Log().size();
  EXPECT_EQ(PlayWaveFile("d:\\long.wav"), 0);
  EXPECT_EQ(PlayPcm(std::vector<uint8_t>(1000, 1), 11025, 8, 1), 0);
  EXPECT_EQ(Log().size(), blocks);
}

TEST_F(Player, AnotherFormatWaitsForTheSoundBeforeAndReopensTheDevice) {
  std::vector<uint8_t> first(44 + 11025);
  MakeWaveHeader(first, 11025, 11025, 8, 1);
  std::vector<uint8_t> second(44 + 22050 * 2);
  MakeWaveHeader(second, 22050 * 2, 22050, 16, 1);
  const int64_t start = platform::ClockMs();
  PlayWaveImage(first);
  EXPECT_EQ(platform::ClockMs(), start);  // queued, not waited for
  PlayWaveImage(second);
  EXPECT_GE(platform::ClockMs(), start + 1000);
  WaitUntilHeard();
  EXPECT_EQ(Log(), (std::vector<Block>{{11025, 8, 1, 11025}, {22050, 16, 1, 44100}}));
}

TEST_F(Player, FourBlocksAreQueuedAhead) {
  const std::vector<uint8_t> samples(6 * 65534, 'A');
  EXPECT_EQ(PlayPcm(samples, 11025, 8, 1), 0);
  // Six blocks handed over; the call returned when the sixth was queued.
  EXPECT_EQ(Log().size(), 6u);
  EXPECT_EQ(QueuedWaveBlocks(), 4);
  WaitUntilHeard();
  EXPECT_EQ(QueuedWaveBlocks(), 0);
}

TEST_F(Player, AnImageWithoutDataIsNotPlayed) {
  std::vector<uint8_t> image(44);
  MakeWaveHeader(image, 0, 11025, 8, 1);
  image[36] = 'x';  // no "data" chunk left
  PlayWaveImage(image);
  EXPECT_TRUE(Log().empty());
}

TEST_F(Player, ABusyDeviceIsTriedAHundredTimes) {
  platform::WaveOutHandle other = 0;
  ASSERT_EQ(platform::WaveOutOpen(other, {8000, 8, 1}, 99), platform::kMmNoError);
  EXPECT_EQ(PlayPcm(std::vector<uint8_t>(10, 1), 11025, 8, 1), platform::kMmAllocated);
  EXPECT_EQ(FakeConsoleDelays(), std::vector<uint16_t>(99, 100));
  EXPECT_TRUE(Log().empty());
  platform::WaveOutClose(other);
}

TEST_F(Player, DeviceErrorsAreReportedInTheDevicesWordsAndWaitForEnter) {
  // A report for a block the device still holds, and one with no device.
  EXPECT_EQ(PlayPcm(std::vector<uint8_t>(11025, 1), 11025, 8, 1), 0);
  ASSERT_EQ(QueuedWaveBlocks(), 1);
  FakeConsoleAddInputLine("");
  // Only the buffer that holds the block is still queued on the device.
  for (int block = 1; block <= kWaveBufferCount; ++block) WaveBlockDone(block);
  EXPECT_NE(
      FakeConsoleOutput().find("The data block pointed to by the pwh parameter is still in queue"),
      std::string::npos);
  EXPECT_EQ(FakeConsoleLinesRead(), 1);
  StopWave();
  FakeConsoleReset();
  WaveBlockDone(1);
  EXPECT_EQ(FakeConsoleOutput(), "Specified device handle is invalid.");
  EXPECT_EQ(FakeConsoleLinesRead(), 1);
  // No record: nothing happens.
  WaveBlockDone(0);
  WaveBlockDone(5);
  EXPECT_EQ(FakeConsoleLinesRead(), 1);
}

TEST(CompressSpeech, DropsAboutEveryOtherPeriodOfMonoSpeech) {
  // 8-bit speech at 11025 with a period of 100 samples.
  std::vector<uint8_t> block(11025);
  for (size_t i = 0; i < block.size(); ++i) {
    block[i] = static_cast<uint8_t>(128 + 100 * std::sin(2 * M_PI * static_cast<double>(i) / 100));
  }
  const std::vector<uint8_t> original = block;
  const size_t n = CompressSpeech(block, 8, 11025);
  EXPECT_GT(n, block.size() * 4 / 10);
  EXPECT_LT(n, block.size() * 6 / 10);
  // Everything before the first peak (at 225, in [200, 330]) stays.
  EXPECT_TRUE(std::equal(block.begin(), block.begin() + 225, original.begin()));
  EXPECT_EQ(block[225], 228);
}

TEST(CompressSpeech, SixteenBitIsMadeEightBitAndShortBlocksOnlyThat) {
  std::vector<uint8_t> block = {0x34, 0x12, 0xFF, 0xFF, 0x00, 0x80, 0x00, 0x7F};
  EXPECT_EQ(CompressSpeech(block, 16, 16000), 4u);
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 4),
            (std::vector<uint8_t>{0x92, 0x7F, 0x00, 0xFF}));
  std::vector<uint8_t> eight(999, 7);
  EXPECT_EQ(CompressSpeech(eight, 8, 11025), 999u);
}

TEST(CompressSpeech, EndsOnBlocksWithoutAnyPeak) {
  // Every byte 0: no peak is ever found, and the walk must still end. Far
  // from silence, every byte is then kept where it is.
  for (uint32_t rate : {11025u, 16000u}) {
    std::vector<uint8_t> zeros(5000, 0);
    EXPECT_EQ(CompressSpeech(zeros, 8, rate), 5000u) << rate;
    EXPECT_EQ(zeros, std::vector<uint8_t>(5000, 0)) << rate;
  }
  // Too short for a period to be cut out after the first peak (at 800).
  std::vector<uint8_t> short_block(1100, 200);
  EXPECT_EQ(CompressSpeech(short_block, 8, 16000), 1100u);
  EXPECT_EQ(short_block, std::vector<uint8_t>(1100, 200));
}

}  // namespace
}  // namespace zb
