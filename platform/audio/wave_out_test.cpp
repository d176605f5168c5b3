/*
 * Tests the wave-out calls, looping sound and voice streams on the null and record backends, with
 * no sound card needed. The virtual clock moves only when a test waits for a message or advances
 * it, so durations are compared to the exact millisecond. The fixture starts each test on the null
 * backend with an empty message queue; the record tests then switch to a file in a temporary
 * folder and compare its bytes and log. A test has to close its device, because choosing a backend
 * fails while one is open.
 */
#include "platform/audio/wave_out.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/system/clock.h"
#include "platform/system/messages.h"
#include "tests/temp_folder.h"

namespace zb::platform {
namespace {

using zb::testing::ReadBytes;
using zb::testing::TempFolder;

constexpr WindowId kWindow = 7;

class WaveOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseVirtualClock();
    ASSERT_TRUE(SelectAudioBackend("null"));
    // A message left by an earlier test would otherwise be taken for the first one of this test.
    while (PeekMessage(std::nullopt, true)) {
    }
  }

  // Waiting moves the virtual clock to the moment the next message is due. If none comes, the
  // empty default message is returned, so the caller's comparisons fail without reading an empty
  // optional.
  static Message Next() {
    EXPECT_TRUE(WaitMessage());
    return PeekMessage(std::nullopt, true).value_or(Message{});
  }
};

TEST_F(WaveOutTest, OpenAnswersTheDevicesCodes) {
  struct Case {
    WaveFormat format;
    int code;
  };
  // Each refused format breaks a single rule: 24 bits, 3 channels, or a rate of 0.
  const Case cases[] = {
      {{11025, 8, 1}, kMmNoError},     {{16000, 16, 1}, kMmNoError},
      {{44100, 16, 2}, kMmNoError},    {{11025, 24, 1}, kWaveBadFormat},
      {{11025, 8, 3}, kWaveBadFormat}, {{0, 8, 1}, kWaveBadFormat},
  };
  for (const Case& c : cases) {
    WaveOutHandle h = 0;
    EXPECT_EQ(WaveOutOpen(h, c.format, kWindow), c.code) << c.format.rate << "/" << c.format.bits;
    if (c.code == kMmNoError) {
      // Without this close the next case would get kMmAllocated, whatever its format.
      EXPECT_EQ(WaveOutClose(h), kMmNoError);
    }
  }
  WaveOutHandle first = 0, second = 0;
  ASSERT_EQ(WaveOutOpen(first, {11025, 8, 1}, kWindow), kMmNoError);
  EXPECT_EQ(WaveOutOpen(second, {11025, 8, 1}, kWindow), kMmAllocated);
  EXPECT_EQ(WaveOutClose(first), kMmNoError);
  EXPECT_EQ(WaveOutClose(first), kMmInvalidHandle);  // handles are not reused
  EXPECT_EQ(WaveOutReset(0), kMmInvalidHandle);
}

TEST_F(WaveOutTest, BlocksFinishInOrderAtTheirRealDuration) {
  WaveOutHandle h = 0;
  ASSERT_EQ(WaveOutOpen(h, {11025, 8, 1}, kWindow), kMmNoError);
  // At one byte per frame, 11025 bytes last 1000 ms. Together with the 5513 that follow they make
  // 16538 frames, or 1500.05 ms, which gives the 1501 expected below.
  std::vector<uint8_t> one_second(11025, 128), half(5513, 128);
  WaveHeader a{one_second, 1}, b{half, 2};
  ASSERT_EQ(WaveOutPrepareHeader(h, a), kMmNoError);
  ASSERT_EQ(WaveOutPrepareHeader(h, b), kMmNoError);
  const int64_t start = ClockMs();
  ASSERT_EQ(WaveOutWrite(h, a), kMmNoError);
  ASSERT_EQ(WaveOutWrite(h, b), kMmNoError);
  // The clock has not moved since the writes, so the first block is still held and the device
  // cannot close.
  EXPECT_EQ(WaveOutUnprepareHeader(h, a), kWaveStillPlaying);
  EXPECT_EQ(WaveOutClose(h), kWaveStillPlaying);

  const Message first = Next();
  EXPECT_EQ(first.window, kWindow);
  EXPECT_EQ(first.id, kWaveOutDoneMessage);
  EXPECT_EQ(first.wparam, h);
  EXPECT_EQ(first.lparam, 1);
  EXPECT_EQ(ClockMs(), start + 1000);
  EXPECT_EQ(WaveOutUnprepareHeader(h, a), kMmNoError);
  EXPECT_FALSE(a.prepared);
  // One block's end does not free the other: the second has its own user value and data and is
  // still playing.
  EXPECT_EQ(WaveOutUnprepareHeader(h, b), kWaveStillPlaying);

  const Message second = Next();
  EXPECT_EQ(second.lparam, 2);
  EXPECT_EQ(ClockMs(), start + 1501);  // 1.5 s and one frame, rounded up
  EXPECT_EQ(WaveOutUnprepareHeader(h, b), kMmNoError);
  EXPECT_EQ(WaveOutClose(h), kMmNoError);
}

TEST_F(WaveOutTest, ResetReportsEveryQueuedBlockAtOnce) {
  WaveOutHandle h = 0;
  ASSERT_EQ(WaveOutOpen(h, {22050, 16, 2}, kWindow), kMmNoError);
  // A frame is 4 bytes here, so 88200 bytes are 22050 frames, one second. The three headers share
  // this buffer, and only their user values tell them apart.
  std::vector<uint8_t> data(88200, 0);
  WaveHeader blocks[3] = {{data, 1}, {data, 2}, {data, 3}};
  for (WaveHeader& block : blocks) {
    // A refused write must queue nothing: exactly three messages are expected after the reset.
    ASSERT_EQ(WaveOutWrite(h, block), kWaveUnprepared);
    ASSERT_EQ(WaveOutPrepareHeader(h, block), kMmNoError);
    ASSERT_EQ(WaveOutWrite(h, block), kMmNoError);
  }
  const int64_t before = ClockMs();
  ASSERT_EQ(WaveOutReset(h), kMmNoError);
  for (int user = 1; user <= 3; ++user) {
    const auto m = PeekMessage(std::nullopt, true);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->lparam, user);
  }
  // Three seconds of sound were reported with the clock standing still, so the messages came from
  // the reset and not from playing.
  EXPECT_EQ(ClockMs(), before);
  // Nothing is left to come.
  EXPECT_FALSE(WaitMessage());
  EXPECT_EQ(WaveOutClose(h), kMmNoError);
}

TEST_F(WaveOutTest, LoopingSoundPlaysAValidImageUntilStopped) {
  // A 4-sample 8-bit mono image.
  std::vector<uint8_t> image = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A', 'V', 'E',
                                'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                                0x11, 0x2B, 0,   0,   0x11, 0x2B, 0, 0, 1,   0,   8,   0,
                                'd',  'a',  't', 'a', 4,    0,    0, 0, 96,  96,  160, 160};
  EXPECT_TRUE(PlayLoopingSound(image));
  EXPECT_TRUE(LoopingSoundPlaying());
  StopLoopingSound();
  EXPECT_FALSE(LoopingSoundPlaying());
  // Without its first four bytes the image starts with the size field, so the RIFF check fails and
  // nothing begins to loop.
  std::vector<uint8_t> not_wav(image.begin() + 4, image.end());
  EXPECT_FALSE(PlayLoopingSound(not_wav));
  EXPECT_FALSE(LoopingSoundPlaying());
}

TEST_F(WaveOutTest, RecordKeepsEverythingInTheFirstBlocksFormatAndLogsEachBlock) {
  TempFolder dir;
  const auto file = dir / "out.wav";
  ASSERT_TRUE(SelectAudioBackend("record:" + file.string()));
  EXPECT_EQ(AudioBackendName(), "record:" + file.string());

  WaveOutHandle h = 0;
  ASSERT_EQ(WaveOutOpen(h, {11025, 8, 1}, kWindow), kMmNoError);
  std::vector<uint8_t> bytes = {1, 2, 3, 250};
  WaveHeader a{bytes, 1};
  WaveOutPrepareHeader(h, a);
  WaveOutWrite(h, a);
  // The reset comes before any time has passed, yet the file and log checked below hold all four
  // bytes of the block.
  ASSERT_EQ(WaveOutReset(h), kMmNoError);
  ASSERT_EQ(Next().lparam, 1);
  ASSERT_EQ(WaveOutClose(h), kMmNoError);

  // A 16-bit stereo block is kept as 8-bit mono: the mean of the channels'
  // high bytes, made unsigned.
  ASSERT_EQ(WaveOutOpen(h, {11025, 16, 2}, kWindow), kMmNoError);
  // Two stereo frames, low byte first: both channels at 0x4000, then both at 0xC000. The high byte
  // 0x40 plus 128 gives 0xC0; 0xC0 is -64 when signed and gives 0x40.
  std::vector<uint8_t> stereo = {0x00, 0x40, 0x00, 0x40, 0x00, 0xC0, 0x00, 0xC0};
  WaveHeader b{stereo, 2};
  WaveOutPrepareHeader(h, b);
  WaveOutWrite(h, b);
  Next();
  ASSERT_EQ(WaveOutClose(h), kMmNoError);

  const std::string wav = ReadBytes(file);
  // A 44-byte header, four bytes of the first block and one byte for each of the two stereo
  // frames.
  ASSERT_EQ(wav.size(), 44u + 6u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(static_cast<uint8_t>(wav[24]), 0x11);  // 11025
  EXPECT_EQ(static_cast<uint8_t>(wav[25]), 0x2B);
  EXPECT_EQ(wav[22], 1);  // channels
  EXPECT_EQ(wav[34], 8);  // bits
  EXPECT_EQ(wav[40], 6);  // data size
  EXPECT_EQ(wav.substr(44), std::string("\x01\x02\x03\xFA\xC0\x40", 6));
  // The log gives each block's own format and length, so the second line says 8 bytes although the
  // file keeps 2.
  EXPECT_EQ(ReadBytes(dir / "out.wav.log"), "11025 8 1 4\n11025 16 2 8\n");
}

TEST_F(WaveOutTest, RecordKeepsALoopingSoundOnceAndLogsItsStartAndStop) {
  TempFolder dir;
  const auto file = dir / "out.wav";
  ASSERT_TRUE(SelectAudioBackend("record:" + file.string()));
  // The data chunk has an odd size of 3 and the image ends without a pad byte; all three samples
  // must still be read.
  const std::vector<uint8_t> image = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A', 'V', 'E',
                                      'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                                      0x11, 0x2B, 0,   0,   0x11, 0x2B, 0, 0, 1,   0,   8,   0,
                                      'd',  'a',  't', 'a', 3,    0,    0, 0, 96,  160, 128};
  ASSERT_TRUE(PlayLoopingSound(image));
  // A new sound replaces the one that plays, which ends first.
  ASSERT_TRUE(PlayLoopingSound(image));
  StopLoopingSound();
  // The second stop finds nothing looping and must add no line to the log.
  StopLoopingSound();
  // The blocks after it go on in its format.
  WaveOutHandle h = 0;
  ASSERT_EQ(WaveOutOpen(h, {11025, 8, 1}, kWindow), kMmNoError);
  std::vector<uint8_t> bytes = {1, 2};
  WaveHeader a{bytes, 1};
  WaveOutPrepareHeader(h, a);
  WaveOutWrite(h, a);
  ASSERT_EQ(WaveOutReset(h), kMmNoError);
  Next();
  ASSERT_EQ(WaveOutClose(h), kMmNoError);
  EXPECT_EQ(ReadBytes(dir / "out.wav.log"),
            "loop 11025 8 1 3\nloop stop\nloop 11025 8 1 3\nloop stop\n11025 8 1 2\n");
  const std::string wav = ReadBytes(file);
  // Each start of the loop adds its three samples once, however long it plays: 3 + 3 + 2 bytes
  // make the 8 checked next.
  EXPECT_EQ(wav.substr(44), std::string("\x60\xA0\x80\x60\xA0\x80\x01\x02", 8));
  EXPECT_EQ(wav[40], 8);  // data size
  ASSERT_TRUE(SelectAudioBackend("null"));
}

TEST_F(WaveOutTest, AVoiceStreamPlaysOnTheProgramClock) {
  EXPECT_FALSE(OpenVoiceStream("voz", {22050, 24, 1}));
  const auto stream = OpenVoiceStream("voz", {22050, 16, 1});
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->UnplayedMs(), 0);
  // 22050 frames of 2 bytes are 44100 bytes a second, so 4410 bytes last 100 ms.
  const std::vector<uint8_t> tenth(4410, 0);  // 100 ms
  stream->Write(tenth);
  stream->Write(tenth);
  EXPECT_EQ(stream->UnplayedMs(), 200);
  AdvanceVirtualClock(ClockMs() + 50);
  EXPECT_EQ(stream->UnplayedMs(), 150);
  AdvanceVirtualClock(ClockMs() + 150);
  EXPECT_EQ(stream->UnplayedMs(), 0);
  // After a silence it starts again from now.
  AdvanceVirtualClock(ClockMs() + 1000);
  stream->Write(tenth);
  EXPECT_EQ(stream->UnplayedMs(), 100);
  stream->Purge();
  EXPECT_EQ(stream->UnplayedMs(), 0);
  // Nothing was posted: the stream needs no messages.
  EXPECT_FALSE(PeekMessage(std::nullopt, true));
}

TEST_F(WaveOutTest, TheRecordDeviceKeepsAVoiceStreamAsItIsPlayedAndAPurgeCutsIt) {
  TempFolder dir;
  const auto file = dir / "out.wav";
  ASSERT_TRUE(SelectAudioBackend("record:" + file.string()));
  const auto stream = OpenVoiceStream("espeak-ng", {22050, 16, 1});
  ASSERT_TRUE(stream);
  std::vector<uint8_t> tenth(4410);
  // The pattern repeats after 251 bytes, which does not divide 4410, so sound cut or joined at the
  // wrong place shows up in the byte comparison.
  for (size_t i = 0; i < tenth.size(); ++i) tenth[i] = static_cast<uint8_t>(i % 251);
  for (int i = 0; i < 3; ++i) stream->Write(tenth);
  // Not played yet: not recorded yet.
  EXPECT_EQ(ReadBytes(dir / "out.wav.log"), "");
  AdvanceVirtualClock(ClockMs() + 150);
  // Of 300 ms written, 150 have passed. The log below has only the first tenth, as the second is
  // half played and is not entered until it ends or is cut.
  EXPECT_EQ(stream->UnplayedMs(), 150);
  EXPECT_EQ(ReadBytes(dir / "out.wav.log"), "22050 16 1 4410 espeak-ng\n");
  // Cut halfway through the second tenth: 3307 frames were heard.
  stream->Purge();
  EXPECT_EQ(stream->UnplayedMs(), 0);
  // 150 ms at 22050 frames per second is 3307.5, cut to 3307 frames. Less the 2205 of the first
  // tenth, 1102 frames remain, or 2204 bytes.
  EXPECT_EQ(ReadBytes(dir / "out.wav.log"),
            "22050 16 1 4410 espeak-ng\n22050 16 1 2204 espeak-ng\n");
  const std::string wav = ReadBytes(file);
  ASSERT_EQ(wav.size(), 44u + 4410u + 2204u);
  EXPECT_EQ(wav.substr(44, 4410), std::string(tenth.begin(), tenth.end()));
  EXPECT_EQ(wav.substr(44 + 4410), std::string(tenth.begin(), tenth.begin() + 2204));
  // The purged rest would have ended within this second, so an unchanged file size shows that it
  // was dropped and not merely delayed.
  AdvanceVirtualClock(ClockMs() + 1000);
  EXPECT_EQ(stream->UnplayedMs(), 0);
  EXPECT_EQ(ReadBytes(file).size(), 44u + 4410u + 2204u);
}

TEST_F(WaveOutTest, AVoiceStreamMayBeWrittenFromAnotherThread) {
  const auto stream = OpenVoiceStream("voz", {22050, 16, 1});
  ASSERT_TRUE(stream);
  // The lambda borrows the stream by reference, so the thread must be joined before the stream
  // goes out of scope; the join also puts all ten writes before the reading.
  std::thread writer([&] {
    const std::vector<uint8_t> tenth(4410, 0);
    for (int i = 0; i < 10; ++i) stream->Write(tenth);
  });
  writer.join();
  // Ten tenths add up exactly because the virtual clock stood still while the thread wrote.
  EXPECT_EQ(stream->UnplayedMs(), 1000);
}

}  // namespace
}  // namespace zb::platform
