/*
 * Plays WAV files, images and raw samples against a recording device, a settable clock and a fake
 * console, then compares the blocks the device logged and the bytes it recorded with what was put
 * in. Files are written to a temporary folder that the fixture maps to drive D:, so paths go
 * through the same Windows-style lookup as in the program. PlayWaveFile returns only when the
 * sound is over, but PlayPcm and PlayWaveImage return with blocks still queued, so tests of those
 * wait before they read the recording. The player is one instance for the whole process, which is
 * why the fixture stops it after each test. CompressSpeech works on a plain buffer and is tested
 * without the fixture.
 */
#include "sound/wav_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

#include "console_link/testing/fake_console.h"
#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"
#include "platform/system/messages.h"
#include "platform/system/testing/environment.h"
#include "sound/testing/recorded_sound.h"
#include "sound/wav_header.h"
#include "tests/drive_folder.h"
#include "tests/odd_files.h"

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

// The defaults, which WavBytes({}, ...) uses, make one byte one sample: 11025 bytes of data last
// exactly one second, and the byte counts in the tests are sample counts too.
struct Format {
  uint32_t rate = 11025;
  uint16_t bits = 8;
  uint16_t channels = 1;
};

// A WAV file's bytes; chunks is put between "fmt " and "data".
std::string WavBytes(const Format& f, const std::string& data, const std::string& chunks = "",
                     bool lower_case = false) {
  const std::string fmt = PcmFormatBody(f.rate, f.bits, f.channels);
  // Only the spelling of the ids differs. The default writes "FMT " and "DATA" in capitals while
  // WavWithFormat writes them in lower case, so the tests together hold the player to ignoring
  // case.
  const std::string riff = lower_case ? "riff" : "RIFF";
  // The 36 counts what follows the size field apart from data and extra chunks: 4 bytes of "WAVE",
  // 8 + 16 of the format chunk and 8 of the data chunk's header.
  return riff + Le32(36 + static_cast<uint32_t>(data.size() + chunks.size())) +
         (lower_case ? "wave" : "WAVE") + (lower_case ? "fmt " : "FMT ") + Le32(16) + fmt + chunks +
         (lower_case ? "data" : "DATA") + Le32(static_cast<uint32_t>(data.size())) + data;
}

// The size field holds the true body length, and no pad byte is added after an odd body. The
// caller appends '\0' where one is wanted, so that both kinds of file can be built.
std::string Chunk(const std::string& id, const std::string& body) {
  return id + Le32(static_cast<uint32_t>(body.size())) + body;
}

// A tone of 16-bit samples with a clear peak in every period.
std::string Tone16(size_t samples, double period) {
  std::string s;
  for (size_t i = 0; i < samples; ++i) {
    // The sine tops out a quarter of the way into each period: with a period of 160, at samples
    // 40, 200, 360 and so on. The amplitude of 12000 stays well inside 16 bits.
    const auto v = static_cast<int16_t>(
        12000 * std::sin(2 * std::numbers::pi * static_cast<double>(i) / period));
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  }
  return s;
}

class Player : public RecordedSoundTest {
 protected:
  void SetUp() override {
    RecordedSoundTest::SetUp();
    drive_D_.emplace('D', dir_.path());
  }
  void TearDown() override {
    // A test may end with blocks still queued, and the player outlives the fixture. Without this
    // its sound would run on into the next test.
    StopWave();
    drive_D_.reset();
  }

  // A path on the test's drive D:.
  std::string D(std::string_view rest) const { return (*drive_D_)(rest); }
  // Optional so that the mapping begins in SetUp and ends in TearDown. A test that calls SetUp
  // again replaces it, the old one being destroyed before the new one is made.
  std::optional<zb::testing::DriveFolder> drive_D_;

  // WavePlaying must be asked first: it serves pending messages and closes the device once nothing
  // is queued. Waiting with an empty queue could end the program, as no message might ever come.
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
  // The cut file keeps 30 bytes: 12 of the RIFF header, 8 of the chunk header and only 10 of the
  // 16 format bytes. A file with an empty data chunk is well formed, so it answers 0 although
  // nothing is heard.
  const Case cases[] = {
      {"lower-case ids", WavBytes({}, data, "", true), 0, true},
      {"an even chunk before data", WavBytes({}, data, Chunk("LIST", "abcd")), 0, true},
      {"a chunk larger than the read buffer",
       WavBytes({}, data, Chunk("junk", std::string(70001, 'j'))), 0, true},
      // The pad byte after an odd size is skipped, and so is its absence.
      {"an odd chunk and its pad byte", WavBytes({}, data, Chunk("junk", "abc") + '\0'), 0, true},
      {"an odd chunk without its pad byte", WavBytes({}, data, Chunk("junk", "abc")), 0, true},
      {"two odd chunks, padded",
       WavBytes({}, data, Chunk("junk", "a") + '\0' + Chunk("LIST", "b") + '\0'), 0, true},
      {"not RIFF", "RIFX" + WavBytes({}, data).substr(4), -1, false},
      {"cut in the format", WavBytes({}, data).substr(0, 30), -1, false},
      {"no samples", WavBytes({}, ""), 0, false},
  };
  for (const Case& c : cases) {
    dir_.Write("som/x.wav", c.file);
    // All cases share one recording, so a case counts as heard when the log has grown, not when it
    // is non-empty.
    const size_t before = Log().size();
    // The file was written as som/x.wav; the capitals here check that the lookup ignores case.
    EXPECT_EQ(PlayWaveFile(D("\\SOM\\X.WAV")), c.result) << c.what;
    EXPECT_EQ(Log().size() > before, c.heard) << c.what;
    EXPECT_EQ(QueuedWaveBlocks(), 0) << c.what;
  }
  EXPECT_EQ(PlayWaveFile(D("\\som\\missing.wav")), -1);
}

TEST_F(Player, TheRecordingHoldsTheFilesSamples) {
  // 16-bit blocks are not touched; 8-bit mono ones end on a silent byte.
  const std::string tone = Tone16(11025, 50);
  dir_.Write("tone.wav", WavBytes({22050, 16, 1}, tone));
  const int64_t start = platform::ClockMs();
  EXPECT_EQ(PlayWaveFile(D("\\tone.wav")), 0);
  EXPECT_EQ(Recorded(), tone);
  // Heard: the call returns after the sound's 0.5 s.
  EXPECT_GE(platform::ClockMs() - start, 500);
  EXPECT_EQ(Log(), (std::vector<Block>{{22050, 16, 1, 22050}}));
}

// A WAV file of any format: fmt is the "fmt " body.
std::string WavWithFormat(const std::string& fmt, const std::string& data,
                          uint32_t data_size_field) {
  return "RIFF" + Le32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " +
         Le32(static_cast<uint32_t>(fmt.size())) + fmt + "data" + Le32(data_size_field) + data;
}

std::string FormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  // Bits are rounded up to whole bytes: 24-bit stereo gives 2 * 3 = 6 bytes a frame, and 4-bit
  // mono gives 1.
  const uint16_t align = static_cast<uint16_t>(channels * ((bits + 7) / 8));
  // The braces build the string from a list of characters, so zero bytes are kept. The high bytes
  // of channels, align and bits are written as 0, so those values must stay below 256.
  return std::string{static_cast<char>(tag), static_cast<char>(tag >> 8),
                     static_cast<char>(channels), 0} +
         Le32(rate) + Le32(rate * align) +
         std::string{static_cast<char>(align), 0, static_cast<char>(bits), 0};
}

std::string Le16(int16_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// A frame is 4 bytes and 65534 is not a multiple of 4, so the largest usable piece is 65532 bytes,
// or 16383 frames. With 10 frames more, 40 bytes would be left over, fewer than the 256 a last
// piece must have, and the piece before has to give some up.
TEST_F(Player, SixteenBitStereoComesBackInItsChannelOrderEveryFrame) {
  // Left counts up, right counts down: any swap or lost frame shows. Long
  // enough for several pieces, and for the shortened piece before the last.
  for (const size_t frames : {size_t{100000}, size_t{16383 + 10}}) {
    StopWave();
    Record();
    std::string data;
    for (size_t i = 0; i < frames; ++i) {
      data += Le16(static_cast<int16_t>(i % 30000));
      data += Le16(static_cast<int16_t>(-static_cast<int>(i % 30000)));
    }
    dir_.Write("stereo.wav", WavBytes({44100, 16, 2}, data));
    EXPECT_EQ(PlayWaveFile(D("\\stereo.wav")), 0);
    EXPECT_EQ(Recorded(), data) << frames;
    // A piece that ended inside a frame would make the next one start on the wrong channel.
    for (const Block& b : Log()) EXPECT_EQ(b.bytes % 4, 0u) << frames;
  }
}

TEST_F(Player, FilesOfOtherEncodingsAreHeardAsSixteenBitSamples) {
  struct Case {
    const char* what;
    std::string fmt;
    std::string data;
    std::string heard;  // 16-bit samples
  };
  auto floats = [](std::initializer_list<float> xs) {
    std::string s;
    for (float x : xs) {
      uint32_t v;
      std::memcpy(&v, &x, 4);
      s += Le32(v);
    }
    return s;
  };
  // Wider samples keep their top 16 bits: the bytes 56 34 12 are 0x123456 and become 0x1234, and
  // 0xABCD0000 becomes 0xABCD, which is -0x5433. Floats are scaled by 32768, so 0.5 gives 16384.
  // Strings with zero bytes in them are given a length, as they would otherwise end at the first
  // zero.
  const Case cases[] = {
      {"mu-law", FormatBody(7, 1, 8000, 8), std::string("\xFF\x00\x80", 3),
       Le16(0) + Le16(-32124) + Le16(32124)},
      {"A-law", FormatBody(6, 1, 8000, 8), "\xD5\xAA", Le16(8) + Le16(32256)},
      {"24-bit stereo", FormatBody(1, 2, 48000, 24), std::string("\x56\x34\x12\x00\x00\x80", 6),
       Le16(0x1234) + Le16(-32768)},
      {"32-bit", FormatBody(1, 1, 48000, 32), std::string("\x00\x00\xCD\xAB", 4), Le16(-0x5433)},
      {"float", FormatBody(3, 1, 22050, 32), floats({0.5f, -0.25f}), Le16(16384) + Le16(-8192)},
  };
  for (const Case& c : cases) {
    StopWave();
    Record();
    dir_.Write("x.wav", WavWithFormat(c.fmt, c.data, static_cast<uint32_t>(c.data.size())));
    EXPECT_EQ(PlayWaveFile(D("\\x.wav")), 0) << c.what;
    ASSERT_EQ(Log().size(), 1u) << c.what;
    EXPECT_EQ(Log()[0].bits, 16u) << c.what;
    // The block is padded to 256 bytes with silence.
    EXPECT_EQ(Recorded().substr(0, c.heard.size()), c.heard) << c.what;
    EXPECT_EQ(Recorded().substr(c.heard.size()), std::string(256 - c.heard.size(), '\0')) << c.what;
  }
}

TEST_F(Player, AStreamedDataSizeMeansToTheEndOfTheFile) {
  const std::string data(70000, 'A');
  dir_.Write("streamed.wav", WavWithFormat(PcmFormatBody(11025, 8, 1), data, 0xFFFFFFFF));
  EXPECT_EQ(PlayWaveFile(D("\\streamed.wav")), 0);
  EXPECT_EQ(Blocks(), (std::vector<uint32_t>{65534, 70000 - 65534}));
  // A size given and larger than the file: what is there, then a cut file.
  StopWave();
  Record();
  dir_.Write("cut.wav", WavWithFormat(PcmFormatBody(11025, 8, 1), data, 140000));
  // The 70000 bytes present are played before the player finds the rest missing, so the result is
  // -1 although sound was heard.
  EXPECT_EQ(PlayWaveFile(D("\\cut.wav")), -1);
  EXPECT_EQ(Recorded().size(), 70000u);
}

TEST_F(Player, AFormatThatCannotBePlayedIsNamedAndRefused) {
  // The tag decides here: the file is otherwise well formed, so the answer is the device's
  // bad-format code and not the -1 of a malformed file.
  dir_.Write("adpcm.wav", WavWithFormat(FormatBody(0x11, 1, 22050, 4), std::string(512, 'x'), 512));
  EXPECT_EQ(PlayWaveFile(D("\\adpcm.wav")), platform::kWaveBadFormat);
  EXPECT_TRUE(Log().empty());
  const auto format = WaveFileFormatOf(D("\\adpcm.wav"));
  ASSERT_TRUE(format.has_value());
  EXPECT_EQ(DescribeWaveFileFormat(*format),
            "IMA ADPCM, 4 bits, 1 channel, 22050 samples a second");
  EXPECT_FALSE(WaveFileFormatOf(D("\\missing.wav")).has_value());
}

TEST_F(Player, FilesThatAreNotRegularOrCannotBeReadAreNotPlayed) {
  zb::testing::HangGuard guard;
  for (const auto& odd : zb::testing::MakeOddFiles(dir_, "som.wav")) {
    const std::string path = "Z:" + odd.path.string();
    EXPECT_EQ(PlayWaveFile(path), -1) << odd.what;
    EXPECT_FALSE(WaveFileFormatOf(path)) << odd.what;
  }
  EXPECT_TRUE(Log().empty());
}

TEST_F(Player, LongDataIsPlayedInPiecesThatNeverLeaveALastPieceUnder256Bytes) {
  struct Case {
    uint32_t size;
    std::vector<uint32_t> pieces;
  };
  // A remainder of 1 to 255 bytes makes the piece before it 256 shorter: 65535 bytes become 65278
  // and 257. A remainder of exactly 256 is left alone. Only data that is short as a whole needs
  // padding.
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
    // The whole log is compared below, so each size needs a recording of its own; running the
    // fixture's SetUp again provides it.
    SetUp();
    dir_.Write("long.wav", WavBytes({}, std::string(c.size, 'A')));
    EXPECT_EQ(PlayWaveFile(D("\\long.wav")), 0);
    std::vector<Block> expected;
    for (uint32_t piece : c.pieces) expected.push_back({11025, 8, 1, piece});
    EXPECT_EQ(Log(), expected) << c.size;
  }
}

TEST_F(Player, ShortEightBitBlocksArePaddedWithSilenceAndEndOnASilentByte) {
  const std::vector<uint8_t> samples(100, 200);
  EXPECT_EQ(PlayPcm(samples, 11025, 8, 1), 0);
  WaitUntilHeard();
  // The hundredth sample is itself overwritten with silence, 0x80 in 8-bit, and 156 bytes of
  // padding follow: 99 + 157 = 256.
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
  EXPECT_EQ(PlayWaveFile(D("\\x.wav")), 0);
  // 11025 * 1.5 is 16537.5, and the fraction is dropped.
  EXPECT_EQ(Log(), (std::vector<Block>{{16537, 8, 1, 1000}}));
}

TEST_F(Player, CortafalaShortensMonoSpeechOnly) {
  SetCortafala(true);
  const std::string tone = Tone16(16000, 160);
  dir_.Write("mono16.wav", WavBytes({16000, 16, 1}, tone));
  EXPECT_EQ(PlayWaveFile(D("\\mono16.wav")), 0);
  // The 32000 bytes of 16-bit samples become 16000 when made 8-bit, so only a length below 16000
  // shows that periods were cut as well.
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].rate, 16000u);
  EXPECT_EQ(Log()[0].bits, 8u);       // played as 8-bit
  EXPECT_LT(Log()[0].bytes, 16000u);  // and shorter
  EXPECT_GT(Log()[0].bytes, 4000u);

  dir_.Write("stereo.wav", WavBytes({16000, 16, 2}, tone));
  EXPECT_EQ(PlayWaveFile(D("\\stereo.wav")), 0);
  EXPECT_EQ(Log().back(), (Block{16000, 16, 2, 32000}));

  // Under 1000 samples a block is only made 8-bit.
  const std::string short_tone = Tone16(600, 160);
  dir_.Write("short.wav", WavBytes({16000, 16, 1}, short_tone));
  EXPECT_EQ(PlayWaveFile(D("\\short.wav")), 0);
  EXPECT_EQ(Log().back(), (Block{16000, 8, 1, 600}));
}

TEST_F(Player, AKeyStopsPlayWaveFileAndStaysWaiting) {
  dir_.Write("long.wav", WavBytes({}, std::string(3 * 11025, 'A')));
  const int64_t start = platform::ClockMs();
  FakeConsoleTypeAt(start + 1000, 'x');
  EXPECT_EQ(PlayWaveFile(D("\\long.wav")), 0);
  // The sound would last 3 seconds; the call must return at the moment the key arrives.
  EXPECT_EQ(platform::ClockMs() - start, 1000);
  // The player only looks at the key and leaves it for whoever reads the console next.
  EXPECT_EQ(FakeConsoleKeyCount(), 1u);
  EXPECT_EQ(QueuedWaveBlocks(), 0);
  // With the key still waiting, nothing more is played.
  const size_t blocks = Log().size();
  EXPECT_EQ(PlayWaveFile(D("\\long.wav")), 0);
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
  // The device is open for one format at a time, so the second image cannot be queued until the
  // first, one second long, has finished.
  EXPECT_GE(platform::ClockMs(), start + 1000);
  WaitUntilHeard();
  EXPECT_EQ(Log(), (std::vector<Block>{{11025, 8, 1, 11025}, {22050, 16, 1, 44100}}));
}

TEST_F(Player, FourBlocksAreQueuedAhead) {
  const std::vector<uint8_t> samples(6 * 65534, 'A');
  EXPECT_EQ(PlayPcm(samples, 11025, 8, 1), 0);
  // Six blocks handed over; the call returned when the sixth was queued.
  EXPECT_EQ(Log().size(), 6u);
  // With four buffers, the sixth block can be queued only after the first two have finished, about
  // 12 seconds in at 11025 bytes a second. The last four are then still on the device.
  EXPECT_EQ(QueuedWaveBlocks(), 4);
  WaitUntilHeard();
  EXPECT_EQ(QueuedWaveBlocks(), 0);
}

TEST_F(Player, AnImageWithoutDataIsNotPlayed) {
  std::vector<uint8_t> image(44);
  MakeWaveHeader(image, 0, 11025, 8, 1);
  // Byte 36 is the first letter of the data chunk's id, after 12 bytes of RIFF header and 24 of
  // format chunk.
  image[36] = 'x';  // no "data" chunk left
  PlayWaveImage(image);
  EXPECT_TRUE(Log().empty());
}

TEST_F(Player, ABusyDeviceIsTriedAHundredTimes) {
  platform::WaveOutHandle other = 0;
  ASSERT_EQ(platform::WaveOutOpen(other, {8000, 8, 1}, 99), platform::kMmNoError);
  EXPECT_EQ(PlayPcm(std::vector<uint8_t>(10, 1), 11025, 8, 1), platform::kMmAllocated);
  // The pauses lie between attempts, so a hundred attempts make 99 of them.
  EXPECT_EQ(FakeConsoleDelays(), std::vector<uint16_t>(99, 100));
  EXPECT_TRUE(Log().empty());
  // The test itself holds the device, and must give it up or later tests could not open it.
  platform::WaveOutClose(other);
}

TEST_F(Player, DeviceErrorsAreReportedInTheDevicesWordsAndWaitForEnter) {
  // A report for a block the device still holds, and one with no device.
  EXPECT_EQ(PlayPcm(std::vector<uint8_t>(11025, 1), 11025, 8, 1), 0);
  ASSERT_EQ(QueuedWaveBlocks(), 1);
  // The empty line stands for the Enter that the error report waits for.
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
  // The reset cleared the earlier output and line count, so the text can be compared whole and the
  // count starts again from 0.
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
    block[i] = static_cast<uint8_t>(
        128 + 100 * std::sin(2 * std::numbers::pi * static_cast<double>(i) / 100));
  }
  const std::vector<uint8_t> original = block;
  const size_t n = CompressSpeech(block, 8, 11025);
  EXPECT_GT(n, block.size() * 4 / 10);
  EXPECT_LT(n, block.size() * 6 / 10);
  // Everything before the first peak (at 225, in [200, 330]) stays.
  EXPECT_TRUE(std::equal(block.begin(), block.begin() + 225, original.begin()));
  // The sine peaks at 25, 125, 225 and so on, with 128 + 100 = 228, so the byte at the first peak
  // in the search range keeps its value.
  EXPECT_EQ(block[225], 228);
}

TEST(CompressSpeech, SixteenBitIsMadeEightBitAndShortBlocksOnlyThat) {
  // Each little-endian sample keeps its high byte, moved up by 128 because 8-bit silence is 128:
  // 0x1234 gives 0x12 + 0x80 = 0x92, and 0x8000 gives 0x00.
  std::vector<uint8_t> block = {0x34, 0x12, 0xFF, 0xFF, 0x00, 0x80, 0x00, 0x7F};
  EXPECT_EQ(CompressSpeech(block, 16, 16000), 4u);
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 4),
            (std::vector<uint8_t>{0x92, 0x7F, 0x00, 0xFF}));
  // One byte short of the 1000 samples from which periods are cut.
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
