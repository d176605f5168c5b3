#include "tts/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "console_link/testing/fake_console.h"
#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/system/testing/environment.h"
#include "sound/wav_header.h"
#include "sound/wav_player.h"
#include "tests/temp_folder.h"
#include "tts/dictionaries.h"
#include "tts/mbrola_library.h"
#include "tts/normalise.h"
#include "tts/prosody.h"
#include "tts/testing/engine_fixture.h"
#include "tts/testing/fake_mbrola_control.h"
#include "tts/timing.h"
#include "tts/transcribe.h"

namespace zb::tts {
namespace {

using testing::EngineFixture;
using testing::kFakeMbrola22Folder;
using zb::testing::ReadBytes;
using zb::testing::TempFolder;
using Lines = std::vector<std::string>;

// A small voice whose letters are phonemes of their own; "x" is a phoneme
// the stand-in synthesizer reports as an error.
void WriteVoice(const TempFolder& folder, const std::string& stem) {
  folder.Write(stem + ".nrl",
               "; rules of the test voice\n(A)=a|\n(B)=b|\n(E)=e|\n(O)=o|\n(S)=s|\n(X)=ERR|\n");
  folder.Write(stem + ".exc", "BOB=BOBE\n");
  folder.Write(stem + ".abr", "SR = senhor\nSRA = senhora\n");
  // The literal breaks after \xD3 because the D of DIA is a hex digit and would be taken into the
  // escape. The first section holds the four durations that the start test counts.
  folder.Write(stem + ".pro",
               "[DURA\xC7\xC3O]\na=80\nb=60\n_,=200\n__=300\n"
               "[CHAVES]\nbeba=SB\n"
               "[PROS\xD3"
               "DIA]\nHERTZ=200\nTABHERTZ=50,60,70,80,90,100,110,120,130,140\n"
               "--||=?22\n|SB|=471\n");
  std::string diphones = "; diphones of the test voice\n";
  // Every ordered pair of the seven names, ERR among them, is listed: 7 x 7 = 49 diphones.
  for (const char* first : {"_", "a", "b", "e", "o", "s", "ERR"}) {
    for (const char* second : {"_", "a", "b", "e", "o", "s", "ERR"}) {
      diphones += std::string(first) + " " + second + " 0 0\n";
    }
  }
  folder.Write(stem + ".dfn", diphones);
}

// One block handed on, and the player's flags at that moment.
struct Block {
  std::vector<uint8_t> image;
  bool rapidinho = false;
  bool cortafala = false;

  uint32_t Field32(size_t at) const { return ReadLe32(image, at); }
  uint16_t Field16(size_t at) const { return ReadLe16(image, at); }
  size_t DataSize() const { return image.size() - kWaveHeaderSize; }
  std::vector<int16_t> Samples() const {
    std::vector<int16_t> s;
    for (size_t i = kWaveHeaderSize; i + 1 < image.size(); i += 2) {
      // Low byte first; the cast turns 0xFFFF into -1. The i + 1 in the loop's condition keeps a
      // trailing odd byte out.
      s.push_back(static_cast<int16_t>(image[i] | image[i + 1] << 8));
    }
    return s;
  }
};

// The samples the stand-in synthesizer makes, sample number from to number
// to (from 1): 1, 2, 3, ... up to 30000, then again from 1.
std::vector<int16_t> Counting(int from, int to) {
  std::vector<int16_t> s;
  // Number 30000 gives 29999 % 30000 + 1 = 30000 and number 30001 starts again at 1, so the values
  // stay positive and within 16 bits. A from above to gives an empty list.
  for (int n = from; n <= to; ++n) s.push_back(static_cast<int16_t>((n - 1) % 30000 + 1));
  return s;
}

// Speaks with the small voice and keeps the handed-on blocks in blocks_ instead of playing them.
// Tests that run several cases clear blocks_ and reset the fake's log themselves where a check
// depends on it.
class Engine : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    WriteVoice(dir_, "voz/teste");
    SetTtsBlockSink([this](std::span<const uint8_t> image) {
      // The bytes are copied because a span does not own them, and both flags are read at this
      // moment because the engine puts them back afterwards.
      blocks_.push_back({{image.begin(), image.end()}, Rapidinho(), Cortafala()});
    });
    SetRapidinho(false);
    SetCortafala(false);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    // The sink holds the address of this fixture, so it must be gone before gtest destroys the
    // object.
    SetTtsBlockSink({});
  }

  bool Start(const std::string& database = "") {
    return TtsStart(database, D("\\voz\\teste.nrl"), D("\\voz\\teste.exc"), D("\\voz\\teste.abr"),
                    D("\\voz\\teste.pro"), D("\\voz\\teste.dfn"));
  }

  // The stages run by hand on the same files, as the engine should run them.
  PhoLineList StagesOf(const std::string& text, double durations, double pitch) {
    AbbreviationDictionary abbreviations;
    ProsodySettings prosody;
    PronunciationData pronunciation;
    PhonemeTiming timing;
    EXPECT_TRUE(abbreviations.LoadAbbreviations(dir_ / "voz/teste.abr"));
    EXPECT_TRUE(prosody.LoadProsody(dir_ / "voz/teste.pro"));
    EXPECT_TRUE(
        pronunciation.LoadPronunciationData(dir_ / "voz/teste.nrl", dir_ / "voz/teste.exc"));
    EXPECT_TRUE(timing.LoadDiphoneList(dir_ / "voz/teste.dfn"));
    // Abbreviations are expanded before the text is cut into tokens, and intonation is assigned
    // before transcription. The two factors enter only with the timing.
    const TokenList tokens = TokeniseForProsody(NormaliseText(text, abbreviations), prosody);
    const CodedTokenList coded = AssignIntonation(tokens, prosody, true);
    return timing.BuildPhonemeLines(TranscribeTokens(coded, pronunciation), prosody, durations,
                                    pitch);
  }

  // All data bytes handed on, as samples.
  std::vector<int16_t> AllSamples() const {
    // Joined in order, the blocks can be compared with Counting wherever their borders fall.
    std::vector<int16_t> all;
    for (const Block& b : blocks_) {
      const auto s = b.Samples();
      all.insert(all.end(), s.begin(), s.end());
    }
    return all;
  }
  std::vector<size_t> BlockSizes() const {
    std::vector<size_t> sizes;
    for (const Block& b : blocks_) sizes.push_back(b.DataSize());
    return sizes;
  }

  std::vector<Block> blocks_;
};

TEST_F(Engine, StartLoadsTheLibraryInitialisesTheSynthesizerAndLoadsTheFiveFiles) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(MbrolaLibraryLoaded());
  EXPECT_EQ(fake_.Calls(), (Lines{"init_MBR(br4)", "setNoError_MBR(1)"}));
  const TtsTableSizes sizes = TtsLoadedTableSizes();
  EXPECT_EQ(sizes.rules, 6u);
  EXPECT_EQ(sizes.exceptions, 1u);
  EXPECT_EQ(sizes.abbreviations, 2u);
  EXPECT_EQ(sizes.durations, 4u);
  EXPECT_EQ(sizes.diphones, 49u);
}

TEST_F(Engine, EmptyArgumentsTakeTheDefaultsInTheCurrentFolder) {
  WriteVoice(dir_, "padrao/portug");
  ASSERT_TRUE(platform::SetCurrentFolder(D("\\padrao")));
  // The empty arguments become br4 for the database and portug with the five endings for the
  // files. The voz folder holds only teste files, so the second start fails there.
  EXPECT_TRUE(TtsStart("", "", "", "", "", ""));
  EXPECT_EQ(fake_.Calls("init_MBR"), (Lines{"init_MBR(br4)"}));
  EXPECT_EQ(TtsLoadedTableSizes().rules, 6u);
  // Without those files in the current folder the start fails.
  ASSERT_TRUE(platform::SetCurrentFolder(D("\\voz")));
  EXPECT_FALSE(TtsStart("", "", "", "", "", ""));
}

TEST_F(Engine, TheDatabaseIsLookedUpInTheRegistryUnderItsOwnKey) {
  struct Case {
    const char* what;
    std::string registry;
    const char* database;
    const char* initialised_with;
  };
  const std::string key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\TCTS\\Mbrola\\databases\\br4]\n";
  // A plain value of the key replaces the name, whatever the name's case. An empty value gives the
  // built-in path, a missing or expandable one leaves the name as it is, and a database given as a
  // path is not replaced at all.
  const Case cases[] = {
      {"no registry", "", "br4", "br4"},
      {"the key's default value", key + "@=\"d:\\vozes\\br4.db\"\n", "br4", "d:\\vozes\\br4.db"},
      {"the name in another case", key + "@=\"d:\\vozes\\br4.db\"\n", "BR4", "d:\\vozes\\br4.db"},
      {"an empty default value", key + "@=\"\"\n", "br4", "c:\\qelmar\\zuvratts\\br4"},
      {"a key without a default value", key + "\"Outro\"=\"x\"\n", "br4", "br4"},
      {"an expandable default value", key + "@=expand:\"d:\\vozes\\br4\"\n", "br4", "br4"},
      {"the default database", key + "@=\"d:\\vozes\\br4.db\"\n", "", "d:\\vozes\\br4.db"},
      {"a database named by its file", key + "@=\"d:\\vozes\\br4.db\"\n", "d:\\outra\\br3",
       "d:\\outra\\br3"},
  };
  for (const Case& c : cases) {
    dir_.Write("windows/registry.txt", c.registry);
    fake_.Reset();
    EXPECT_TRUE(Start(c.database)) << c.what;
    EXPECT_EQ(fake_.Calls("init_MBR"), Lines{std::string("init_MBR(") + c.initialised_with + ")"})
        << c.what;
  }
}

TEST_F(Engine, AFailedInitialisationFreesTheLibrary) {
  fake_.SetInitAnswer(-1);
  EXPECT_FALSE(Start());
  EXPECT_FALSE(MbrolaLibraryLoaded());
  EXPECT_EQ(fake_.Calls(), (Lines{"init_MBR(br4)"}));
  EXPECT_FALSE(TtsSpeak("baba"));
  EXPECT_TRUE(blocks_.empty());
  // Zero and more mean ready.
  fake_.SetInitAnswer(3);
  EXPECT_TRUE(Start());
}

TEST_F(Engine, ALibraryLackingAnEntryPointDoesNotStart) {
  zb::testing::SetEnv("ZELBAR_LIBPATH", kFakeMbrola22Folder.string());
  EXPECT_FALSE(Start());
  EXPECT_FALSE(MbrolaLibraryLoaded());
  // No call at all is logged, so the entry points are checked before init_MBR is used.
  EXPECT_TRUE(fake_.Calls().empty());
}

TEST_F(Engine, AMissingFileFailsTheStartAfterTheFilesBeforeIt) {
  using Sizes = std::vector<size_t>;  // rules, exceptions, abbreviations, durations, diphones
  struct Case {
    const char* missing;
    // The tables up to the missing file's; those after it are not loaded
    // (and keep what an earlier start left).
    Sizes loaded;
  };
  // The numbers follow the loading order and end with the missing file's 0, except that exceptions
  // still load without the rules, hence {0, 1}. With teste.pro gone, 6 rules, 1 exception and 2
  // abbreviations are there and the durations are 0.
  const Case cases[] = {
      {"teste.nrl", {0, 1}},  // the rules and exceptions are read together
      {"teste.exc", {6, 0}},       {"teste.abr", {6, 1, 0}},
      {"teste.pro", {6, 1, 2, 0}}, {"teste.dfn", {6, 1, 2, 4, 0}},
  };
  for (const Case& c : cases) {
    TempFolder voice;
    // Drive D is pointed at a new folder for each case, so exactly one file is missing and no
    // removal carries over from the case before.
    drive_D_.emplace('D', voice.path());
    WriteVoice(voice, "voz/teste");
    std::filesystem::remove(voice / "voz" / c.missing);
    fake_.Reset();
    EXPECT_FALSE(Start()) << c.missing;
    const TtsTableSizes t = TtsLoadedTableSizes();
    Sizes sizes = {t.rules, t.exceptions, t.abbreviations, t.durations, t.diphones};
    // Cuts the five counts down to the ones the case lists, since the rest may come from an
    // earlier start.
    sizes.resize(c.loaded.size());
    EXPECT_EQ(sizes, c.loaded) << c.missing;
    // The synthesizer stays initialised and loaded until TtsFinish.
    EXPECT_TRUE(MbrolaLibraryLoaded()) << c.missing;
    EXPECT_EQ(fake_.Calls(), (Lines{"init_MBR(br4)", "setNoError_MBR(1)"})) << c.missing;
    TtsFinish();
  }
}

TEST_F(Engine, AStartDropsTheRulesAndDiphonesOfAnEarlierOne) {
  ASSERT_TRUE(Start());
  std::filesystem::remove(dir_ / "voz/teste.nrl");
  EXPECT_FALSE(Start());
  EXPECT_EQ(TtsLoadedTableSizes().rules, 0u);
  // The diphone file is still there, but its table was emptied by the new start, which then ended
  // before reaching that file.
  EXPECT_EQ(TtsLoadedTableSizes().diphones, 0u);
}

TEST_F(Engine, ABlankTextAnswersTrueAndTouchesNothing) {
  ASSERT_TRUE(Start());
  fake_.Reset();
  SetRapidinho(true);
  SetCortafala(true);
  // Control characters count as blank too. The lengths are given because a string built from a
  // plain literal would stop at the first zero byte.
  for (const std::string& text : {std::string(), std::string(" "), std::string("\t\r\n "),
                                  std::string("\x01\x1f \x20", 4), std::string("\0\0", 2)}) {
    EXPECT_TRUE(TtsSpeak(text));
  }
  EXPECT_TRUE(fake_.Calls().empty());
  EXPECT_TRUE(blocks_.empty());
  EXPECT_TRUE(Rapidinho());
  EXPECT_TRUE(Cortafala());
}

TEST_F(Engine, SpeakingWritesTheStagesLinesInOrderEachWithCrLf) {
  ASSERT_TRUE(Start());
  struct Case {
    std::string text;
    double durations, pitch;
  };
  // The text reaches the stages untrimmed; "Sr." is an abbreviation.
  const Case cases[] = {{"  Beba, Sr. Bob!  ", 1.0, 1.0}, {"Bob sabe?", 0.5, 2.0}};
  for (const Case& c : cases) {
    fake_.Reset();
    TtsSetProsodyFactors(c.durations, c.pitch);
    const PhoLineList lines = StagesOf(c.text, c.durations, c.pitch);
    ASSERT_FALSE(lines.empty());
    Lines expected;
    for (size_t i = 0; i < lines.size(); ++i) {
      // An empty line is left out unless it is the last one, which is written even so.
      if (!lines[i].empty() || i + 1 == lines.size()) {
        expected.push_back("write_MBR(" + lines[i] + "\r\n)");
      }
    }
    EXPECT_TRUE(TtsSpeak(c.text));
    EXPECT_EQ(fake_.Calls("write_MBR"), expected) << c.text;
    const Lines calls = fake_.Calls();
    EXPECT_EQ(calls.front(), "reset_MBR");
    EXPECT_EQ(fake_.Calls("reset_MBR").size(), 1u);
    EXPECT_EQ(fake_.Calls("flush_MBR").size(), 1u);
    // The sound of every line was handed on.
    EXPECT_FALSE(blocks_.empty());
  }
}

TEST_F(Engine, RapidinhoAndCortafalaAreOffForTheEnginesBlocksAndComeBackAfter) {
  ASSERT_TRUE(Start());
  for (bool on : {true, false}) {
    blocks_.clear();
    // The flags get opposite values, so that putting them back the wrong way round would be
    // noticed.
    SetRapidinho(on);
    SetCortafala(!on);
    EXPECT_TRUE(TtsSpeakLines({"a 100", "b 100"}));
    ASSERT_EQ(blocks_.size(), 1u);
    EXPECT_FALSE(blocks_[0].rapidinho);
    EXPECT_FALSE(blocks_[0].cortafala);
    EXPECT_EQ(Rapidinho(), on);
    EXPECT_EQ(Cortafala(), !on);
  }
}

TEST_F(Engine, EachLineIsDrainedAndOnlyTheLastIsFlushed) {
  ASSERT_TRUE(Start());
  fake_.Reset();
  EXPECT_TRUE(TtsSpeakLines({"a 1", "", ";comment", "b 1", ""}));
  // One millisecond is 16 samples, hence the =16. Each line is read until an answer of 0, with
  // lastError_MBR asked before the first read. The last line is flushed before it is read, and a
  // line starting with ; is written but gives no sound.
  EXPECT_EQ(
      fake_.Calls(),
      (Lines{"reset_MBR", "write_MBR(a 1\r\n)", "lastError_MBR", "read_MBR(16000)=16",
             "read_MBR(16000)=0", "write_MBR(;comment\r\n)", "lastError_MBR", "read_MBR(16000)=0",
             "write_MBR(b 1\r\n)", "lastError_MBR", "read_MBR(16000)=16", "read_MBR(16000)=0",
             // The empty last line is still written.
             "write_MBR(\r\n)", "lastError_MBR", "flush_MBR", "read_MBR(16000)=0"}));
  // Without an empty last line, the flush follows the last phoneme.
  fake_.Reset();
  EXPECT_TRUE(TtsSpeakLines({"a 1", "", "b 1"}));
  EXPECT_EQ(fake_.Calls("write_MBR"), (Lines{"write_MBR(a 1\r\n)", "write_MBR(b 1\r\n)"}));
  const Lines calls = fake_.Calls();
  ASSERT_GE(calls.size(), 3u);
  // The last three calls are the flush, the read of 16 samples and the read of 0.
  EXPECT_EQ(calls[calls.size() - 3], "flush_MBR");
}

TEST_F(Engine, SoundHeldUntilTheFlushIsReadAfterIt) {
  ASSERT_TRUE(Start());
  fake_.SetHoldUntilFlush(true);
  EXPECT_TRUE(TtsSpeakLines({"a 10", "b 10"}));
  EXPECT_EQ(AllSamples(), Counting(1, 320));
}

TEST_F(Engine, ASoundOfUnder256BytesIsPlayedAs256WithZerosAfterIt) {
  ASSERT_TRUE(Start());
  struct Case {
    const char* line;  // 16 samples a millisecond
    int samples;
    size_t block;
  };
  // The limit falls at 8 ms: 128 samples of 2 bytes are 256 bytes. One sample more gives 258 with
  // no padding; one less makes 254, filled up to 256.
  const Case cases[] = {
      {"a 0.0625", 1, 256}, {"a 3.125", 50, 256},   {"a 7.9375", 127, 256},
      {"a 8", 128, 256},    {"a 8.0625", 129, 258},
  };
  for (const Case& c : cases) {
    fake_.Reset();
    blocks_.clear();
    EXPECT_TRUE(TtsSpeakLines({c.line}));
    ASSERT_EQ(BlockSizes(), std::vector<size_t>{c.block}) << c.line;
    std::vector<int16_t> expected = Counting(1, c.samples);
    expected.resize(c.block / 2, 0);
    EXPECT_EQ(blocks_[0].Samples(), expected) << c.line;
  }
  // No sound at all: no block.
  blocks_.clear();
  EXPECT_TRUE(TtsSpeakLines({";nothing", "a 0"}));
  EXPECT_TRUE(blocks_.empty());
}

TEST_F(Engine, BlocksCarryTheWavHeaderOf16BitMonoAt16000) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(TtsSpeakLines({"a 10"}));
  ASSERT_EQ(blocks_.size(), 1u);
  const Block& b = blocks_[0];
  EXPECT_EQ(std::string(b.image.begin(), b.image.begin() + 4), "RIFF");
  // 10 ms are 160 samples, or 320 bytes. The RIFF size counts the data and the 36 header bytes
  // that follow the size field.
  EXPECT_EQ(b.Field32(4), 320u + 36u);
  EXPECT_EQ(std::string(b.image.begin() + 8, b.image.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(b.Field32(16), 16u);
  EXPECT_EQ(b.Field16(20), 1u);      // PCM
  EXPECT_EQ(b.Field16(22), 1u);      // one channel
  EXPECT_EQ(b.Field32(24), 16000u);  // samples per second
  EXPECT_EQ(b.Field32(28), 32000u);  // bytes per second
  EXPECT_EQ(b.Field16(32), 2u);      // block align
  EXPECT_EQ(b.Field16(34), 16u);
  EXPECT_EQ(std::string(b.image.begin() + 36, b.image.begin() + 40), "data");
  EXPECT_EQ(b.Field32(40), 320u);
}

TEST_F(Engine, BlocksHoldUnder16000BytesUnlessOneReadBringsMore) {
  ASSERT_TRUE(Start());
  struct Case {
    const char* what;
    Lines lines;
    int read_limit;
    std::vector<size_t> blocks;
  };
  Lines three_seconds(30, "a 100");  // 3200 bytes a line
  // Gathered bytes are handed on when the next read would bring them to 16000 or more. Four lines
  // make 12800 and a fifth would reach 16000; seven such blocks and 6400 are the 96000 bytes of 30
  // lines. With reads of 1000 samples, seven make 14000 and the eighth would reach 16000. One read
  // brings at most 16000 samples, so 1200 ms split into 32000 and 6400 bytes.
  const Case cases[] = {
      {"three seconds in lines of 100 ms",
       three_seconds,
       0,
       {12800, 12800, 12800, 12800, 12800, 12800, 12800, 6400}},
      {"a long line between short ones", {"a 100", "a 600", "a 100"}, 0, {3200, 19200, 3200}},
      // What was gathered goes first, even when that is nothing.
      {"one long line", {"a 600"}, 0, {0, 19200}},
      {"a line longer than one read", {"a 1200"}, 0, {0, 32000, 6400}},
      {"small reads", {"a 1000"}, 1000, {14000, 14000, 4000}},
  };
  for (const Case& c : cases) {
    fake_.Reset();
    fake_.SetReadLimit(c.read_limit);
    blocks_.clear();
    EXPECT_TRUE(TtsSpeakLines(c.lines)) << c.what;
    EXPECT_EQ(BlockSizes(), c.blocks) << c.what;
    size_t total = 0;
    for (size_t size : c.blocks) total += size;
    EXPECT_EQ(AllSamples(), Counting(1, static_cast<int>(total / 2))) << c.what;
    for (const std::string& read : fake_.Calls("read_MBR")) {
      EXPECT_TRUE(read.starts_with("read_MBR(16000)=")) << read;
    }
  }
}

TEST_F(Engine, AnErrorOnOneLineAnswersFalseAndTheRestIsSpoken) {
  ASSERT_TRUE(Start());
  EXPECT_FALSE(TtsSpeakLines({"a 10", "ERR 10", "b 10"}));
  const Lines calls = fake_.Calls();
  const auto error_write = std::find(calls.begin(), calls.end(), "write_MBR(ERR 10\r\n)");
  ASSERT_NE(error_write, calls.end());
  // The error query and the reset come straight after the faulty write, with no read between them.
  EXPECT_EQ(*(error_write + 1), "lastError_MBR");
  EXPECT_EQ(*(error_write + 2), "reset_MBR");
  // The reset dropped the faulty line's sound; the lines around it are heard.
  std::vector<int16_t> expected = Counting(1, 160);
  const std::vector<int16_t> after = Counting(321, 480);
  expected.insert(expected.end(), after.begin(), after.end());
  EXPECT_EQ(AllSamples(), expected);

  // The next text starts afresh.
  blocks_.clear();
  EXPECT_TRUE(TtsSpeakLines({"a 10"}));
  EXPECT_EQ(BlockSizes(), std::vector<size_t>{320});
}

TEST_F(Engine, AnErrorInATextStillSpeaksTheOtherWords) {
  ASSERT_TRUE(Start());
  // "x" is a phoneme the synthesizer does not know.
  EXPECT_FALSE(TtsSpeak("baba xa bebe"));
  const Lines writes = fake_.Calls("write_MBR");
  const auto error_write = std::find_if(writes.begin(), writes.end(), [](const std::string& w) {
    return w.starts_with("write_MBR(ERR ");
  });
  ASSERT_NE(error_write, writes.end());
  // The search starts at the error, and only bebe has an e, so a match proves that a word after
  // the faulty one was written.
  EXPECT_TRUE(std::any_of(error_write, writes.end(),
                          [](const std::string& w) { return w.starts_with("write_MBR(e "); }));
  EXPECT_FALSE(blocks_.empty());
  EXPECT_TRUE(TtsSpeak("baba bebe"));
}

TEST_F(Engine, AnExceptionFromAReadIsAbsorbed) {
  ASSERT_TRUE(Start());
  struct Case {
    const char* what;
    Lines lines;
    bool answer;
    bool reset_after_throw;
  };
  const Case cases[] = {
      {"the first read, leaving an error", {"a 10", "THROW 1", "b 10"}, false, true},
      {"the first read, without an error", {"a 10", "THROW 0", "b 10"}, true, false},
      {"a later read, leaving an error", {"a 10", "THROW2 1", "b 10"}, false, true},
  };
  for (const Case& c : cases) {
    fake_.Reset();
    blocks_.clear();
    EXPECT_EQ(TtsSpeakLines(c.lines), c.answer) << c.what;
    const Lines calls = fake_.Calls();
    const auto thrown = std::find(calls.begin(), calls.end(), "read_MBR(16000) threw");
    ASSERT_NE(thrown, calls.end()) << c.what;
    EXPECT_EQ(*(thrown + 1), "lastError_MBR") << c.what;
    EXPECT_EQ(*(thrown + 2) == "reset_MBR", c.reset_after_throw) << c.what;
    // The last line is always heard.
    EXPECT_EQ(fake_.Calls("write_MBR").back(), "write_MBR(b 10\r\n)") << c.what;
    EXPECT_FALSE(blocks_.empty()) << c.what;
  }
}

TEST_F(Engine, AReadAnsweringMoreThanAskedIsHeldToTheBuffer) {
  ASSERT_TRUE(Start());
  fake_.SetOverAnswer(20000);
  EXPECT_TRUE(TtsSpeakLines({"a 100", "a 100"}));
  // Each read counts as the 16000 samples the buffer holds.
  EXPECT_EQ(BlockSizes(), (std::vector<size_t>{0, 32000, 32000}));
}

TEST_F(Engine, BeforeAStartNothingIsSpoken) {
  EXPECT_FALSE(TtsSpeak("baba"));
  EXPECT_FALSE(TtsSpeakLines({"a 10"}));
  EXPECT_TRUE(blocks_.empty());
  EXPECT_TRUE(fake_.Calls().empty());
  TtsFinish();  // harmless
  EXPECT_FALSE(MbrolaLibraryLoaded());
}

TEST_F(Engine, FinishReleasesTheTablesClosesAndUnloads) {
  ASSERT_TRUE(Start());
  fake_.Reset();
  TtsFinish();
  EXPECT_EQ(fake_.Calls(), Lines{"close_MBR"});
  EXPECT_FALSE(MbrolaLibraryLoaded());
  EXPECT_EQ(TtsLoadedTableSizes().rules, 0u);
  EXPECT_EQ(TtsLoadedTableSizes().diphones, 0u);
  EXPECT_FALSE(TtsSpeak("baba"));
  // The factors outlive a finish and a start.
  TtsSetProsodyFactors(0.5, 2.0);
  ASSERT_TRUE(Start());
  EXPECT_DOUBLE_EQ(TtsDurationFactor(), 0.5);
  EXPECT_DOUBLE_EQ(TtsPitchFactor(), 2.0);
}

// The blocks through the WavPlayer to the record device, on the virtual clock.
class EngineOnTheDevice : public Engine {
 protected:
  void SetUp() override {
    Engine::SetUp();
    // Undoes the sink set by Engine::SetUp, so that the blocks go to the WavPlayer; it must
    // therefore come after that call.
    SetTtsBlockSink({});
    platform::UseVirtualClock();
    zb::testing::FakeConsoleReset();
    ASSERT_TRUE(platform::SelectAudioBackend("record:" + (dir_ / "out.wav").string()));
    WavPlayerInitialise();
  }
  void TearDown() override {
    StopWave();
    Engine::TearDown();
  }
  std::vector<std::string> Log() const {
    // The recording device logs one line a block beside its WAV file: samples per second, bits,
    // channels and data bytes.
    std::istringstream in(ReadBytes(dir_ / "out.wav.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(EngineOnTheDevice, BlocksArePlayedAsSixteenBitMonoAt16000EvenWithRapidinho) {
  ASSERT_TRUE(Start());
  SetRapidinho(true);
  SetCortafala(true);
  EXPECT_TRUE(TtsSpeakLines(Lines(10, "a 100")));
  EXPECT_TRUE(TtsBusy());
  while (TtsBusy()) WaitForWindowMessage();
  // Ten lines of 3200 bytes are 32000, cut into 12800, 12800 and 6400.
  EXPECT_EQ(Log(), (Lines{"16000 16 1 12800", "16000 16 1 12800", "16000 16 1 6400"}));
  const std::string recorded = ReadBytes(dir_ / "out.wav").substr(44);
  ASSERT_EQ(recorded.size(), 32000u);
  const std::vector<int16_t> expected = Counting(1, 16000);
  // Compares raw bytes, which needs a host that stores the low byte first, as the WAV file does.
  EXPECT_EQ(std::memcmp(recorded.data(), expected.data(), recorded.size()), 0);
  EXPECT_TRUE(Rapidinho());
  EXPECT_TRUE(Cortafala());
}

TEST_F(EngineOnTheDevice, StopCutsOffTheQueuedSound) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(TtsSpeakLines(Lines(30, "a 100")));
  EXPECT_TRUE(TtsBusy());
  TtsStop();
  EXPECT_FALSE(TtsBusy());
  EXPECT_EQ(QueuedWaveBlocks(), 0);
}

TEST_F(EngineOnTheDevice, AWaitingKeyStopsTheSound) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(TtsSpeakLines(Lines(30, "a 100")));
  zb::testing::FakeConsolePressKey('a');
  // Asking TtsBusy is what notices the key and stops the sound; the key itself is left for the
  // next reader.
  EXPECT_FALSE(TtsBusy());
  EXPECT_EQ(zb::testing::FakeConsoleKeyCount(), 1u);
}

}  // namespace
}  // namespace zb::tts
