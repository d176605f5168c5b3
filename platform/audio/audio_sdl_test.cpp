// The sound card backend, driven through SDL's disk driver, which writes
// what the device is handed to a file instead of a sound card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"
#include "platform/system/messages.h"
#include "tests/temp_folder.h"

namespace zb::platform {
namespace {

using zb::testing::ReadBytes;
using zb::testing::TempFolder;

class SdlDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(ClockIsVirtual());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    ASSERT_TRUE(SelectAudioBackend("sdl"));
    ASSERT_EQ(AudioBackendName(), "sdl");
  }

  // Closes the device, so that its file is complete, and answers it as
  // 16-bit stereo samples.
  std::vector<int16_t> Output() {
    SelectAudioBackend("null");
    const std::string bytes = ReadBytes(raw_);
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }

  // Plays one block and waits for its report.
  void PlayBlock(const WaveFormat& format, const std::vector<uint8_t>& data) {
    WaveOutHandle h = 0;
    ASSERT_EQ(WaveOutOpen(h, format, 3), kMmNoError);
    WaveHeader header{data, 9};
    ASSERT_EQ(WaveOutPrepareHeader(h, header), kMmNoError);
    ASSERT_EQ(WaveOutWrite(h, header), kMmNoError);
    ASSERT_TRUE(WaitMessage());
    const auto m = PeekMessage(std::nullopt, true);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->id, kWaveOutDoneMessage);
    EXPECT_EQ(m->lparam, 9);
    EXPECT_EQ(WaveOutUnprepareHeader(h, header), kMmNoError);
    EXPECT_EQ(WaveOutClose(h), kMmNoError);
  }

  TempFolder dir_;
  std::filesystem::path raw_ = dir_ / "device.raw";
};

TEST_F(SdlDisk, ABlockInTheDevicesFormatReachesItUnchanged) {
  // 44100 Hz 16-bit stereo is what the disk device runs at.
  std::vector<int16_t> ramp(2 * 4410);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(1000 + i);
  std::vector<uint8_t> bytes(ramp.size() * 2);
  std::memcpy(bytes.data(), ramp.data(), bytes.size());
  PlayBlock({44100, 16, 2}, bytes);
  const auto out = Output();
  EXPECT_NE(std::search(out.begin(), out.end(), ramp.begin(), ramp.end()), out.end());
}

TEST_F(SdlDisk, AResampledBlockIsHeardToItsLastSample) {
  // 1000 loud samples at 11025 Hz are 4000 frames at 44100 Hz.
  PlayBlock({11025, 8, 1}, std::vector<uint8_t>(1000, 200));
  const auto out = Output();
  const auto loud = [](int16_t s) { return s > 10000; };
  const auto first = std::find_if(out.begin(), out.end(), loud);
  ASSERT_NE(first, out.end());
  const auto last = std::find_if(out.rbegin(), out.rend(), loud).base();
  const auto frames = (last - first) / 2;
  EXPECT_GT(frames, 3990);
  EXPECT_LT(frames, 4010);
}

TEST_F(SdlDisk, TheLoopingSoundIsMixedIn) {
  std::vector<uint8_t> image = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A', 'V', 'E',
                                'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                                0x11, 0x2B, 0,   0,   0x11, 0x2B, 0, 0, 1,   0,   8,   0,
                                'd',  'a',  't', 'a', 4,    0,    0, 0, 160, 160, 160, 160};
  ASSERT_TRUE(PlayLoopingSound(image));
  // The disk device runs far faster than real time; a moment gives it many
  // rounds of the loop.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  StopLoopingSound();
  const auto out = Output();
  // 160 is (160 - 128) * 256 = 8192 in 16 bits, give or take the resampler.
  EXPECT_GT(std::count_if(out.begin(), out.end(), [](int16_t s) { return s > 8000 && s < 8400; }),
            10000);
}

TEST_F(SdlDisk, AVoiceStreamIsMixedInToItsLastSampleAndAPurgeStopsItAtOnce) {
  const auto stream = OpenVoiceStream("voz", {22050, 16, 1});
  ASSERT_TRUE(stream);
  // 2205 loud frames at 22050 Hz are 4410 frames at 44100 Hz.
  std::vector<int16_t> loud(2205, 12000);
  std::vector<uint8_t> bytes(loud.size() * 2);
  std::memcpy(bytes.data(), loud.data(), bytes.size());
  stream->Write(bytes);
  EXPECT_GT(stream->UnplayedMs(), 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (stream->UnplayedMs() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(stream->UnplayedMs(), 0);

  // Five seconds of sound, dropped at once.
  for (int i = 0; i < 50; ++i) stream->Write(bytes);
  EXPECT_GT(stream->UnplayedMs(), 1000);
  stream->Purge();
  EXPECT_EQ(stream->UnplayedMs(), 0);

  // The disk device writes a buffer to its file after the callback has
  // filled it: a moment lets it write the last one.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto out = Output();
  // The device is gone: the stream plays nothing and takes nothing.
  stream->Write(bytes);
  EXPECT_EQ(stream->UnplayedMs(), 0);
  const auto is_loud = [](int16_t s) { return s > 11000 && s < 13000; };
  const auto first = std::find_if(out.begin(), out.end(), is_loud);
  ASSERT_NE(first, out.end());
  const auto count = std::count_if(out.begin(), out.end(), is_loud) / 2;
  EXPECT_GT(count, 4300);
  EXPECT_LT(count, 4410 + 44100);  // the purge came before most of the five seconds
}

}  // namespace
}  // namespace zb::platform
