// A key, or TtsStop, ends the engine's work as well as its sound: the
// stand-in synthesizer counts the lines that are still written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_link/testing/fake_console.h"
#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"
#include "sound/wav_player.h"
#include "tts/engine.h"
#include "tts/testing/engine_fixture.h"

namespace zb::tts {
namespace {

using Lines = std::vector<std::string>;

class EngineStop : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Each letter a phoneme; a sentence of the test voice lasts 600 ms.
    dir_.Write("voz/teste.nrl", "(A)=a|\n(B)=b|\n");
    dir_.Write("voz/teste.exc", "");
    dir_.Write("voz/teste.abr", "");
    dir_.Write("voz/teste.pro",
               "[DURA\xC7\xC3O]\na=100\nb=100\n_.=100\n__=100\n[CHAVES]\n[PROS\xD3"
               "DIA]\nHERTZ=200\nTABHERTZ=50,60,70,80,90,100,110,120,130,140\n");
    dir_.Write("voz/teste.dfn", "a b\nb a\n_ b\na _\n_ _\n");
    ASSERT_TRUE(TtsStart("", D("\\voz\\teste.nrl"), D("\\voz\\teste.exc"), D("\\voz\\teste.abr"),
                         D("\\voz\\teste.pro"), D("\\voz\\teste.dfn")));
    TtsSetProsodyFactors(1.0, 1.0);
  }
  // Through the WavPlayer to the record device, on the virtual clock.
  void OnTheDevice() {
    platform::UseVirtualClock();
    zb::testing::FakeConsoleReset();
    ASSERT_TRUE(platform::SelectAudioBackend("record:" + (dir_ / "out.wav").string()));
    WavPlayerInitialise();
  }
  void TearDown() override {
    StopWave();
    SetTtsBlockSink({});
    EngineFixture::TearDown();
  }
  size_t Written() const { return fake_.Calls("write_MBR").size(); }
  static std::string Sentences(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "Baba baba. ";
    return text;
  }
};

TEST_F(EngineStop, AKeyWhileSpeakingEndsTheWritingOfLines) {
  OnTheDevice();
  // 100 lines of 100 ms; four blocks of 400 ms fill the player's queue, so
  // the synthesizer is at most 2 s ahead of what is heard.
  zb::testing::FakeConsoleTypeAt(platform::ClockMs() + 1000, 'a');
  EXPECT_TRUE(TtsSpeakLines(Lines(100, "a 100")));
  const size_t written = Written();
  EXPECT_GE(written, 10u);
  EXPECT_LE(written, 35u);
  EXPECT_EQ(fake_.Calls("flush_MBR").size(), 0u);
  EXPECT_FALSE(TtsBusy());
  // While the key waits nothing more is synthesised; the key stays.
  fake_.Reset();
  EXPECT_TRUE(TtsSpeak(Sentences(3)));
  EXPECT_EQ(Written(), 0u);
  EXPECT_EQ(zb::testing::FakeConsoleKeyCount(), 1u);
}

TEST_F(EngineStop, AKeyEndsATextBetweenItsSentencesToo) {
  OnTheDevice();
  fake_.Reset();
  EXPECT_TRUE(TtsSpeak(Sentences(3)));
  const size_t whole = Written();
  while (TtsBusy()) WaitForWindowMessage();
  // 200 sentences of about a second each; a key at 1 s.
  fake_.Reset();
  zb::testing::FakeConsoleTypeAt(platform::ClockMs() + 1000, 'a');
  EXPECT_TRUE(TtsSpeak(Sentences(200)));
  // At least the first sentence; the player's queue (some two seconds)
  // ahead of the key at most, a few of the 200.
  const size_t sentence = whole / 3;
  EXPECT_GE(Written(), sentence);
  EXPECT_LE(Written(), 5 * sentence);
}

TEST_F(EngineStop, TtsStopEndsTheWritingOfLines) {
  size_t blocks = 0, written_at_stop = 0;
  SetTtsBlockSink([&](std::span<const uint8_t>) {
    if (++blocks == 2) {
      TtsStop();
      written_at_stop = Written();
    }
  });
  fake_.Reset();
  EXPECT_TRUE(TtsSpeak(Sentences(50)));
  EXPECT_EQ(blocks, 2u);
  EXPECT_GT(written_at_stop, 0u);
  EXPECT_EQ(Written(), written_at_stop);
  // What the synthesizer still held is dropped, and the next text speaks.
  EXPECT_EQ(fake_.Calls("reset_MBR").size(), 2u);
  SetTtsBlockSink([&](std::span<const uint8_t>) { ++blocks; });
  EXPECT_TRUE(TtsSpeak(Sentences(1)));
  EXPECT_GT(blocks, 2u);
  EXPECT_EQ(fake_.Calls("flush_MBR").size(), 1u);
}

TEST_F(EngineStop, ATextOfManySentencesIsWrittenAsOneWithOneResetAndOneFlush) {
  SetTtsBlockSink([](std::span<const uint8_t>) {});
  fake_.Reset();
  EXPECT_TRUE(TtsSpeak(Sentences(5)));
  EXPECT_EQ(fake_.Calls("reset_MBR").size(), 1u);
  EXPECT_EQ(fake_.Calls("flush_MBR").size(), 1u);
  const Lines calls = fake_.Calls("write_MBR");
  ASSERT_FALSE(calls.empty());
  // Word ends between the sentences are not written; only the text's own
  // last line ends it.
  for (size_t i = 0; i + 1 < calls.size(); ++i) EXPECT_NE(calls[i], "write_MBR(\r\n)") << i;
}

}  // namespace
}  // namespace zb::tts
