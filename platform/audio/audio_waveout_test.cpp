// The sound card through the system's wave-out functions, on the real
// clock. Under Wine, ALSA plays the sound; with the test's own ALSA
// configuration (named by ALSA_CONFIG_PATH when the test starts, as CTest
// does) its default device writes every sample it is given to a file, which
// is compared with what the record device keeps of the same blocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/wave_out.h"
#include "platform/system/messages.h"
#include "platform/system/paths.h"
#include "tests/temp_folder.h"

namespace zb::platform {
namespace {

using zb::testing::ReadBytes;
using zb::testing::TempFolder;

constexpr WindowId kWindow = 9;

// 16-bit blocks of a ramp that is never 0, so that silence the sound system
// adds around or between them can be told from them.
std::vector<std::vector<uint8_t>> RampBlocks(const WaveFormat& format,
                                             const std::vector<size_t>& frames) {
  std::vector<std::vector<uint8_t>> blocks;
  int step = 0;
  for (size_t n : frames) {
    std::vector<uint8_t>& b = blocks.emplace_back();
    for (size_t i = 0; i < n * format.channels; ++i, ++step) {
      const auto v = static_cast<int16_t>(((step * 37) % 20000 - 10000) | 1);
      b.push_back(static_cast<uint8_t>(v & 0xFF));
      b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
  }
  return blocks;
}

std::vector<int16_t> Samples(std::string_view bytes) {
  std::vector<int16_t> samples;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                           (static_cast<uint8_t>(bytes[i + 1]) << 8)));
  }
  return samples;
}

class WaveOutCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SelectAudioBackend("waveout"));
    ASSERT_EQ(AudioBackendName(), "waveout") << "no wave-out device under this Wine";
    Drain();
  }
  void TearDown() override { SelectAudioBackend("null"); }

  static void Drain() {
    while (PeekMessage(std::nullopt, true)) {
    }
  }

  // Plays the blocks on the device that is chosen now and answers the user
  // values of their 957 messages in the order they came, each checked.
  static std::vector<int64_t> Play(const WaveFormat& format,
                                   std::vector<std::vector<uint8_t>>& blocks) {
    WaveOutHandle h = 0;
    EXPECT_EQ(WaveOutOpen(h, format, kWindow), kMmNoError);
    std::vector<WaveHeader> headers;
    for (size_t i = 0; i < blocks.size(); ++i) headers.push_back({blocks[i], i + 1});
    for (WaveHeader& header : headers) {
      EXPECT_EQ(WaveOutPrepareHeader(h, header), kMmNoError);
      EXPECT_EQ(WaveOutWrite(h, header), kMmNoError);
    }
    std::vector<int64_t> users;
    while (users.size() < blocks.size() && WaitMessage()) {
      const auto m = PeekMessage(std::nullopt, true);
      if (!m || m->id != kWaveOutDoneMessage) continue;
      EXPECT_EQ(m->window, kWindow);
      EXPECT_EQ(m->wparam, h);
      users.push_back(m->lparam);
      if (m->lparam >= 1 && static_cast<size_t>(m->lparam) <= headers.size()) {
        EXPECT_EQ(WaveOutUnprepareHeader(h, headers[m->lparam - 1]), kMmNoError);
      }
    }
    EXPECT_EQ(WaveOutClose(h), kMmNoError);
    return users;
  }
};

TEST_F(WaveOutCardTest, EveryBlockIsReportedOnceAndInOrder) {
  const WaveFormat format{22050, 16, 1};
  // Blocks of a frame, of a few device periods and of many.
  auto blocks = RampBlocks(format, {1, 441, 2205, 7, 4410, 300});
  const std::vector<int64_t> users = Play(format, blocks);
  EXPECT_EQ(users, (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
  // Nothing more comes once the device is closed.
  EXPECT_FALSE(PeekMessage(std::nullopt, true));
}

TEST_F(WaveOutCardTest, ResetFinishesEveryBlockAtOnce) {
  const WaveFormat format{11025, 16, 2};
  auto blocks = RampBlocks(format, {22050, 22050, 22050, 22050});  // 2 s each
  WaveOutHandle h = 0;
  ASSERT_EQ(WaveOutOpen(h, format, kWindow), kMmNoError);
  std::vector<WaveHeader> headers;
  for (size_t i = 0; i < blocks.size(); ++i) headers.push_back({blocks[i], 10 + i});
  for (WaveHeader& header : headers) {
    ASSERT_EQ(WaveOutPrepareHeader(h, header), kMmNoError);
    ASSERT_EQ(WaveOutWrite(h, header), kMmNoError);
  }
  EXPECT_EQ(WaveOutUnprepareHeader(h, headers.back()), kWaveStillPlaying);
  EXPECT_EQ(WaveOutClose(h), kWaveStillPlaying);
  ASSERT_EQ(WaveOutReset(h), kMmNoError);
  // Every message is queued by the time the reset returns.
  for (int64_t user = 10; user < 14; ++user) {
    const auto m = PeekMessage(std::nullopt, true);
    ASSERT_TRUE(m) << user;
    EXPECT_EQ(m->id, kWaveOutDoneMessage);
    EXPECT_EQ(m->lparam, user);
  }
  for (WaveHeader& header : headers) EXPECT_EQ(WaveOutUnprepareHeader(h, header), kMmNoError);
  EXPECT_EQ(WaveOutClose(h), kMmNoError);
  EXPECT_FALSE(PeekMessage(std::nullopt, true));
}

TEST_F(WaveOutCardTest, TheLoopAndAVoiceStreamPlayOnStreamsOfTheirOwn) {
  const std::vector<uint8_t> image = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A', 'V', 'E',
                                      'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                                      0x11, 0x2B, 0,   0,   0x11, 0x2B, 0, 0, 1,   0,   8,   0,
                                      'd',  'a',  't', 'a', 4,    0,    0, 0, 96,  96,  160, 160};
  ASSERT_TRUE(PlayLoopingSound(image));
  const auto stream = OpenVoiceStream("voz", {22050, 16, 1});
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->UnplayedMs(), 0);
  const std::vector<uint8_t> two_seconds(88200, 0);
  stream->Write(two_seconds);
  const int64_t unplayed = stream->UnplayedMs();
  EXPECT_GT(unplayed, 0);
  EXPECT_LE(unplayed, 2000);
  // The blocks play beside them.
  auto blocks = RampBlocks({22050, 16, 1}, {441});
  EXPECT_EQ(Play({22050, 16, 1}, blocks), (std::vector<int64_t>{1}));
  stream->Purge();
  EXPECT_EQ(stream->UnplayedMs(), 0);
  StopLoopingSound();
  EXPECT_FALSE(LoopingSoundPlaying());
}

// What the ALSA configuration of this test writes the default device's
// samples to, as this program names it.
std::filesystem::path CaptureFile() {
  return PathFromCp1252(ZB_CAPTURE_FILE);
}

TEST_F(WaveOutCardTest, TheCardIsGivenTheSamplesTheRecordDeviceKeeps) {
  const char* config = std::getenv("ALSA_CONFIG_PATH");
  if (!config || std::string(config) != ZB_CAPTURE_CONFIG) {
    GTEST_SKIP() << "run with ALSA_CONFIG_PATH=" << ZB_CAPTURE_CONFIG
                 << " to capture what the card is given";
  }
  // The capture's ALSA device takes any format as it comes, so Wine hands
  // it the blocks' own samples. It may put silence before, between (when
  // it falls behind) and after them, to fill its periods; the blocks hold
  // no 0 sample, so that silence is taken out before the comparison.
  const WaveFormat formats[] = {{22050, 16, 1}, {44100, 16, 2}, {16000, 16, 1}};
  for (const WaveFormat& format : formats) {
    SCOPED_TRACE(std::to_string(format.rate) + "/" + std::to_string(format.channels));
    auto blocks = RampBlocks(format, {1000, 2205, 3, 1500});
    std::vector<int16_t> sent;
    for (const auto& b : blocks) {
      const auto s = Samples(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
      sent.insert(sent.end(), s.begin(), s.end());
    }

    ASSERT_TRUE(SelectAudioBackend("waveout"));
    std::error_code ec;
    std::filesystem::remove(CaptureFile(), ec);
    EXPECT_EQ(Play(format, blocks).size(), blocks.size());
    std::vector<int16_t> heard = Samples(ReadBytes(CaptureFile()));
    std::erase(heard, int16_t{0});

    TempFolder dir;
    ASSERT_TRUE(SelectAudioBackend("record:" + (dir / "out.wav").string()));
    EXPECT_EQ(Play(format, blocks).size(), blocks.size());
    const std::string wav = ReadBytes(dir / "out.wav");
    ASSERT_GE(wav.size(), 44u);
    const std::vector<int16_t> kept = Samples(std::string_view(wav).substr(44));

    EXPECT_EQ(kept, sent);
    EXPECT_EQ(heard, kept);
    SelectAudioBackend("null");
  }
}

}  // namespace
}  // namespace zb::platform
