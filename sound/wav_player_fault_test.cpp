// The player when the platform fails it: the device taken for longer than
// the player retries, a block the device does not give back in time, no
// sound device at all, and files that vanish or shrink between being opened
// and being read. Each ends as the player's failure rules say, and the
// player works again afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "console_link/testing/fake_console.h"
#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "sound/testing/recorded_sound.h"
#include "sound/wav_header.h"
#include "sound/wav_player.h"
#include "tests/drive_folder.h"

namespace zb {
namespace {

using zb::testing::FakeConsoleDelays;
using zb::testing::RecordedSoundTest;

class PlayerFaults : public RecordedSoundTest {
 protected:
  void SetUp() override {
    StopWave();
    RecordedSoundTest::SetUp();
    drive_D_.emplace('D', dir_.path());
  }
  void TearDown() override {
    platform::SetFileOpenedHook({});
    StopWave();
    drive_D_.reset();
  }

  // A path on the test's drive D:.
  std::string D(std::string_view rest) const { return (*drive_D_)(rest); }
  std::optional<zb::testing::DriveFolder> drive_D_;
};

TEST_F(PlayerFaults, ADeviceTakenForLongerThanTheRetriesGivesItsCodeAndNoSound) {
  WriteWave("x.wav", 2000, 'x');
  platform::WaveOutHandle other = 0;
  ASSERT_EQ(platform::WaveOutOpen(other, {8000, 8, 1}, 99), platform::kMmNoError);
  const int64_t start = platform::ClockMs();
  EXPECT_EQ(PlayWaveFile(D("\\x.wav")), platform::kMmAllocated);
  // A hundred attempts, 100 ms apart.
  EXPECT_EQ(FakeConsoleDelays(), std::vector<uint16_t>(99, 100));
  EXPECT_EQ(platform::ClockMs(), start + 9900);
  std::vector<uint8_t> image(kWaveHeaderSize + 500, 'i');
  MakeWaveHeader(image, 500, 11025, 8, 1);
  PlayWaveImage(image);
  EXPECT_EQ(PlayPcm(std::vector<uint8_t>(300, 'p'), 11025, 8, 1), platform::kMmAllocated);
  EXPECT_TRUE(Blocks().empty());
  EXPECT_EQ(QueuedWaveBlocks(), 0);
  EXPECT_FALSE(WavePlaying());

  // Once the device is free again the same file plays.
  platform::WaveOutClose(other);
  EXPECT_EQ(PlayWaveFile(D("\\x.wav")), 0);
  EXPECT_EQ(Blocks(), std::vector<uint32_t>{2000});
}

TEST_F(PlayerFaults, ABlockTheDeviceDoesNotGiveBackInTimeIsDropped) {
  // Four full blocks at 1000 samples per second: each lasts over a minute.
  ASSERT_EQ(PlayPcm(std::vector<uint8_t>(4 * kWaveBufferSize, 'a'), 1000, 8, 1), 0);
  ASSERT_EQ(QueuedWaveBlocks(), kWaveBufferCount);
  const size_t delays_before = FakeConsoleDelays().size();
  const int64_t start = platform::ClockMs();
  EXPECT_FALSE(QueueWaveBlock(std::vector<uint8_t>(1000, 'b')));
  // About 2 seconds of waiting, 40 times 50 ms, and the block is dropped.
  const std::vector<uint16_t> waited(FakeConsoleDelays().begin() + delays_before,
                                     FakeConsoleDelays().end());
  EXPECT_EQ(waited, std::vector<uint16_t>(40, 50));
  EXPECT_EQ(platform::ClockMs(), start + 2000);
  EXPECT_EQ(QueuedWaveBlocks(), kWaveBufferCount);
  EXPECT_EQ(Blocks().size(), 4u);
  // The queued sound plays on to its end; nothing of the dropped block.
  while (WavePlaying()) WaitForWindowMessage();
  EXPECT_EQ(Blocks().size(), 4u);
  EXPECT_EQ(Recorded().find('b'), std::string::npos);
}

TEST_F(PlayerFaults, WithoutASoundDeviceSoundIsOffAndPlayingStillEnds) {
  // On the virtual clock a sound card cannot be had: the device is null.
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(platform::SelectAudioBackend(zb::testing::kSoundCardBackend));
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("sound is off"), std::string::npos) << said;
  EXPECT_EQ(platform::AudioBackendName(), "null");
  WriteWave("x.wav", 11025, 'x');
  const int64_t start = platform::ClockMs();
  EXPECT_EQ(PlayWaveFile(D("\\x.wav")), 0);
  // The sound lasted its time on the program clock, then the call returned.
  EXPECT_EQ(platform::ClockMs(), start + 1000);
  EXPECT_EQ(QueuedWaveBlocks(), 0);
}

TEST_F(PlayerFaults, AFileThatShrinksBetweenOpenAndReadPlaysWhatIsLeft) {
  WriteWave("x.wav", 100000, 'x');
  const std::filesystem::path file = dir_ / "x.wav";
  struct Case {
    const char* what;
    uintmax_t size;
    int result;
    size_t heard;
  };
  const Case cases[] = {
      {"emptied", 0, -1, 0},
      {"cut in the header", 30, -1, 0},
      {"cut before the samples", kWaveHeaderSize, -1, 0},
      // The samples read are played; the next read finds nothing.
      {"cut in the samples", kWaveHeaderSize + 1000, -1, 1000},
  };
  for (const Case& c : cases) {
    WriteWave("x.wav", 100000, 'x');
    ASSERT_TRUE(platform::SelectAudioBackend("record:" + (dir_ / "out.wav").string()));
    platform::SetFileOpenedHook(
        [&](const std::filesystem::path& opened) { std::filesystem::resize_file(opened, c.size); });
    EXPECT_EQ(PlayWaveFile(D("\\x.wav")), c.result) << c.what;
    platform::SetFileOpenedHook({});
    EXPECT_EQ(QueuedWaveBlocks(), 0) << c.what;
    // What was read is heard, its last byte made silent as every 8-bit
    // block's is.
    const std::string heard = Recorded();
    EXPECT_EQ(heard.size(), c.heard) << c.what;
    EXPECT_EQ(std::count(heard.begin(), heard.end(), 'x'), c.heard == 0 ? 0 : c.heard - 1)
        << c.what;
    if (c.heard == 0) {
      EXPECT_TRUE(Blocks().empty()) << c.what;
    }
  }
  EXPECT_EQ(std::filesystem::file_size(file), kWaveHeaderSize + 1000);
}

TEST_F(PlayerFaults, AFileRemovedAfterItWasOpenedIsStillPlayedWhole) {
  WriteWave("x.wav", 70000, 'x');
  platform::SetFileOpenedHook(
      [](const std::filesystem::path& opened) { std::filesystem::remove(opened); });
  EXPECT_EQ(PlayWaveFile(D("\\x.wav")), 0);
  platform::SetFileOpenedHook({});
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x.wav"));
  const std::string heard = Recorded();
  EXPECT_EQ(heard.size(), 70000u);
  // The whole file, ending on a silent byte.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), 'x'), 70000 - 1);
  // Gone before the call: missing.
  EXPECT_EQ(PlayWaveFile(D("\\x.wav")), -1);
}

}  // namespace
}  // namespace zb
