#include "diphone/synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "base/random_draw.h"
#include "console_link/testing/fake_console.h"
#include "diphone/translate.h"
#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/testing/environment.h"
#include "sound/wav_header.h"
#include "sound/wav_player.h"
#include "speech/recorded_voice.h"
#include "speech/waits.h"
#include "tests/drive_folder.h"
#include "tests/temp_folder.h"

namespace zb::diphone {
namespace {

using zb::testing::FakeConsoleReset;
using zb::testing::FakeConsoleTypeAt;
using zb::testing::ReadBytes;
using zb::testing::TempFolder;

struct TestUnit {
  std::string name;
  size_t length;
};

// A voice on drive D: of a temporary folder, and everything played recorded.
// Every unit and letter recording is one constant byte value, so that what
// was played reads back as runs of names.
class Synth : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::UseVirtualClock();
    FakeConsoleReset();
    ASSERT_TRUE(NewRecording());
    WavPlayerInitialise();
    SpeechWaitsInitialise();
    DiphoneSynthInitialise();
    zb::testing::SetEnv("ZELBAR_WINDIR", (dir_ / "win").string());
    drive_D_.emplace('D', (dir_ / "d"));
    Settings("[TRADUTOR]\r\ndirLetras=" + D("\\letras") + "\r\nDIRDIFONES=" + D("\\difones\\") +
             "\r\n");
    std::filesystem::create_directories(dir_ / "d/letras");
    dir_.Write("d/difones/regras.rgr", "");
    dir_.Write("d/difones/portug.exc", "");
    SetDiphoneVoiceName("TESTE");
  }
  void TearDown() override {
    DiphoneSynthFinish();
    StopWave();
    // The recording is closed before its folder goes (Windows keeps a
    // folder that holds an open file).
    platform::SelectAudioBackend("null");
    zb::testing::UnsetEnv("ZELBAR_WINDIR");
    drive_D_.reset();
  }
  // A path on the test's drive D:.
  std::string D(std::string_view rest) const { return (*drive_D_)(rest); }
  std::optional<zb::testing::DriveFolder> drive_D_;

  // Records what is played from here on into a fresh out.wav; false when
  // the record backend cannot be selected.
  bool NewRecording() {
    std::filesystem::remove(dir_ / "out.wav");
    return platform::SelectAudioBackend("record:" + (dir_ / "out.wav").string());
  }

  void Settings(const std::string& ini) { dir_.Write("win/ZELBAR.INI", ini); }

  // Writes TESTE.IND and TESTE.DIF; the index sorted as the format asks.
  void Inventory(std::vector<TestUnit> units) {
    std::sort(units.begin(), units.end(),
              [](const TestUnit& a, const TestUnit& b) { return a.name < b.name; });
    std::string index;
    std::string data;
    for (const TestUnit& u : units) {
      const char value = Symbol(u.name.substr(1));
      std::string record(kIndexRecordSize, '\0');
      record[0] = static_cast<char>(u.name.size());
      std::copy(u.name.begin(), u.name.end(), record.begin() + 1);
      record[9] = static_cast<char>(u.length & 0xFF);
      record[10] = static_cast<char>(u.length >> 8);
      for (int i = 0; i < 4; ++i) record[11 + i] = static_cast<char>(data.size() >> (8 * i));
      index += record;
      data += std::string(u.length, value);
    }
    dir_.Write("d/difones/TESTE.IND", index);
    dir_.Write("d/difones/TESTE.DIF", data);
  }

  // A canonical 8-bit mono recording of the character's name.
  void Letter(unsigned char code, size_t length) {
    const char value = Symbol("_" + std::string(1, static_cast<char>(code)));
    dir_.Write("d/letras/_" + std::to_string(code) + ".wav", Wave(std::string(length, value)));
  }

  static std::string Wave(const std::string& samples) {
    std::string bytes(44, '\0');
    MakeWaveHeader(std::span(reinterpret_cast<uint8_t*>(bytes.data()), 44),
                   static_cast<uint32_t>(samples.size()), 11025, 8, 1);
    return bytes + samples;
  }

  void Start() {
    ASSERT_EQ(DiphoneSynthStart(), kDiphoneReady);
    SetDiphoneShaping(0, 0, 0);
  }

  // The byte value that stands for a name in the recording.
  char Symbol(const std::string& name) {
    const char value = static_cast<char>(1 + names_.size());
    names_[static_cast<uint8_t>(value)] = name;
    return value;
  }

  std::vector<uint32_t> Blocks() const {
    std::istringstream in(ReadBytes(dir_ / "out.wav.log"));
    std::vector<uint32_t> sizes;
    uint32_t rate, bits, channels, bytes;
    while (in >> rate >> bits >> channels >> bytes) sizes.push_back(bytes);
    return sizes;
  }

  // What was played: each block as runs "NAME:count" ("_" silence, "?"
  // anything else), the blocks separated by " | ". The player ends a block
  // on a silent byte; that byte is counted with the run before it.
  std::string Played() const {
    const std::string recorded = ReadBytes(dir_ / "out.wav");
    std::string text;
    size_t at = 44;
    for (const uint32_t size : Blocks()) {
      std::string block = recorded.substr(at, size);
      at += size;
      if (block.size() > 1) block.back() = block[block.size() - 2];
      if (!text.empty()) text += " |";
      for (size_t i = 0; i < block.size();) {
        size_t j = i;
        while (j < block.size() && block[j] == block[i]) ++j;
        const auto value = static_cast<uint8_t>(block[i]);
        const auto name = names_.find(value);
        const std::string symbol = value == 128 ? "_" : (name != names_.end() ? name->second : "?");
        text += " " + symbol + ":" + std::to_string(j - i);
        i = j;
      }
    }
    return text.empty() ? text : text.substr(1);
  }

  TempFolder dir_;
  std::map<uint8_t, std::string> names_;
};

TEST_F(Synth, ElementsArePeeledIntoUnitsWithTheirFallbacks) {
  Inventory({{"$A", 1000},
             {"$ACIRC", 800},
             {"$AWTIL", 750},
             {"$AY", 650},
             {"$BA", 1100},
             {"$I", 700},
             {"$K", 500},
             {"$KACIRC", 850},
             {"$NN", 400},
             {"$P", 350},
             {"$RA", 900},
             {"$RR", 450},
             {"$S", 300}});
  Letter('C', 300);
  Letter('!', 320);
  Letter('A', 310);
  Letter('B', 330);
  Start();
  SetDiphoneShaping(0, 0, 250);  // the pause between words: 200 bytes
  struct Case {
    const char* units;
    const char* played;
  };
  const Case cases[] = {
      // The blank before the slash is an empty element.
      {"[ /_C]", "_C:300"},
      {"[ /_,]", "_:4000"},
      {"[ /_.]", "_:8000"},
      {"[ /_;]", "_:6000"},
      {"[ /_:]", "_:8000"},
      {"[ /_!]", "_!:320"},
      // A pause between groups, none after the last.
      {"[ /_A][ /_B]", "_A:310 _:200 _B:330"},
      {"[ba]", "BA:1100"},
      // A missing consonant-vowel unit: the consonant at 0.9, the vowel.
      {"[ka]", "K:450 A:1000"},
      // A missing nasal vowel: the closed vowel at 0.9 and a short nasal.
      {"[a~]", "ACIRC:720 NN:360"},
      {"[i~]", "I:630 NN:360"},
      // A cluster's first consonant alone; a final rr and a final s.
      {"[pra]", "P:350 RA:900"},
      {"[barr]", "BA:1100 RR:450"},
      {"[bas]", "BA:1100 S:300"},
      {"[as]", "A:700 S:300"},
      // Up to the vowel at 0.6, then the diphthong; the semivowel moves in
      // front of a nasal mark.
      {"[bay]", "BA:660 AY:650"},
      {"[a~w]", "AWTIL:750"},
      {"[ka~w]", "KACIRC:510 AWTIL:750"},
      // An element of 9 characters ends at the next slash, with a pause:
      // "$BABABABABA" is neither there nor "$BABABABAB", so only "$A" plays.
      {"[ba/ba/ba/ba/ba/ba]", "A:1000 _:200 BA:1100"},
      // Blanks inside a group separate elements without a pause.
      {"[ba ba]", "BA:2200"},
      {"", ""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(NewRecording());
    SpeakUnits(c.units);
    EXPECT_EQ(Played(), c.played) << c.units;
    EXPECT_EQ(QueuedWaveBlocks(), 0) << c.units;
  }
}

TEST_F(Synth, AMissingShortUnitIsABurstOfNoise) {
  Inventory({{"$A", 1000}});
  Start();
  SetRandomSeed(12345);
  std::string noise;
  for (int i = 0; i < 300; ++i) noise += static_cast<char>(88 + RandomDraw(80));
  SetRandomSeed(12345);
  SpeakUnits("[k]");
  ASSERT_EQ(Blocks(), (std::vector<uint32_t>{300}));
  const std::string played = ReadBytes(dir_ / "out.wav").substr(44);
  EXPECT_EQ(played.substr(0, 299), noise.substr(0, 299));
  EXPECT_EQ(static_cast<uint8_t>(played[299]), 128);  // the player's silent end
}

TEST_F(Synth, CortefonShortensUnstressedUnitsDownToSobrafon) {
  Inventory({{"$BA", 1000}, {"$BO", 1000}, {"$PA", 300}, {"$BE", 500}, {"$S", 300}});
  Start();
  struct Case {
    int32_t cortefon;
    int32_t sobrafon;
    const char* units;
    const char* played;
  };
  const Case cases[] = {
      {400, 0, "[ba]", "BA:600"},
      {400, 0, "[pa]", ""},
      {400, 700, "[ba]", "BA:700"},
      {400, 700, "[be]", "BE:500"},
      // Two-character names are never shortened.
      {400, 0, "[s]", "S:300"},
      // Nor is a piece with a stressed vowel; the units after it are.
      {400, 0, "[bA bo]", "BA:1000 BO:600"},
      // Each group starts unstressed again.
      {400, 0, "[bA][bo]", "BA:1000 BO:600"},
      {0, 0, "[ba]", "BA:1000"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(NewRecording());
    SetDiphoneShaping(c.cortefon, c.sobrafon, 0);
    SpeakUnits(c.units);
    EXPECT_EQ(Played(), c.played) << c.units << " " << c.cortefon << "/" << c.sobrafon;
  }
}

TEST_F(Synth, SoundLongerThanTheBufferPlaysInSeveralBuffersEachWaitedFor) {
  Inventory({{"$BA", 30000}});
  Start();
  const int64_t start = platform::ClockMs();
  SpeakUnits("[ba ba ba]");
  EXPECT_EQ(Blocks(), (std::vector<uint32_t>{60000, 30000}));
  EXPECT_EQ(QueuedWaveBlocks(), 0);
  EXPECT_GE(platform::ClockMs() - start, 90000 * 1000 / 11025);

  // A key during the first buffer: the second is never played, which it
  // would have been had the first not been waited for.
  ASSERT_TRUE(NewRecording());
  const int64_t now = platform::ClockMs();
  FakeConsoleTypeAt(now + 500, 'x');
  SpeakUnits("[ba ba ba]");
  EXPECT_EQ(Blocks(), (std::vector<uint32_t>{60000}));
  EXPECT_EQ(platform::ClockMs(), now + 500);
  EXPECT_EQ(QueuedWaveBlocks(), 0);
}

TEST_F(Synth, AKeyStopsTheMakingOfTheRestOfTheUnits) {
  Inventory({{"$BA", 100}});
  std::string units;
  for (unsigned char c = 'A'; c <= 'T'; ++c) {
    Letter(c, 20000);
    units += std::string("[ /_") + static_cast<char>(c) + "]";
  }
  Start();
  std::set<std::filesystem::path> opened;
  platform::SetFileOpenedHook([&](const std::filesystem::path& file) { opened.insert(file); });
  // Three letters fill a buffer; the key comes while it plays.
  FakeConsoleTypeAt(platform::ClockMs() + 500, 'x');
  SpeakUnits(units);
  const size_t at_the_key = opened.size();
  EXPECT_EQ(Blocks(), (std::vector<uint32_t>{60000}));
  // The fourth letter was read as the first buffer filled; none after it.
  EXPECT_EQ(at_the_key, 4u);
  // With the key still waiting nothing is made at all.
  SpeakUnits(units);
  EXPECT_EQ(opened.size(), at_the_key);
  platform::SetFileOpenedHook({});
}

TEST_F(Synth, OnlyTheDataChunkOfALetterRecordingCounts) {
  Inventory({});
  // Lower-case ids and another chunk before the data.
  std::string wave = Wave(std::string(400, 'q'));
  wave.replace(0, 4, "riff");
  wave.replace(12, 4, "FMT ");
  wave.replace(36, 4, "DATA");
  wave.insert(36, std::string("LIST\x04\0\0\0abcd", 12));
  dir_.Write("d/letras/_65.wav", wave);
  names_['q'] = "_A";
  // Without a data chunk, or not a RIFF file: skipped.
  std::string no_data = Wave(std::string(400, 'r'));
  no_data.replace(36, 4, "junk");
  dir_.Write("d/letras/_66.wav", no_data);
  dir_.Write("d/letras/_67.wav", "RIFX" + Wave("abc").substr(4));
  Start();
  SpeakUnits("[ /_A/ /_B/ /_C/ /_D]");
  EXPECT_EQ(Played(), "_A:400");
}

TEST(NextElement, BlanksAndGroupEndsSeparateSlashesJoin) {
  struct Case {
    std::string units;
    std::vector<std::string> elements;
  };
  const Case cases[] = {
      {"[ /_C]", {"", "_C"}},
      {"[ka/za]", {"kaza"}},
      {"[ab/cd/ef/gh/ij/kl]", {"abcdefghij", "kl"}},
      {"[ /_,]", {"", ""}},
      {"[_a_]", {"_a_]"}},  // a "_" takes whatever follows it along
      {"[" + std::string(50, 'a') + "]", {std::string(40, 'a')}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    const std::string_view u = c.units;
    size_t cursor = 0;
    while (cursor < u.size()) got.push_back(NextElement(u, cursor).text);
    EXPECT_EQ(got, c.elements) << c.units;
  }
  size_t cursor = 0;
  const UnitElement comma = NextElement("_,", cursor);
  EXPECT_EQ(comma.pause, 4000);
  EXPECT_FALSE(comma.group_start);
}

class SynthStart : public Synth {
 protected:
  void SetUp() override {
    Synth::SetUp();
    Inventory({{"$A", 100}});
  }
};

TEST_F(SynthStart, ReadyWithBothFoldersAndEveryFile) {
  // Where drives are folders of the test's, the letter drive has a current
  // folder of its own.
  if (zb::testing::DriveFolder::kMapsDrives) {
    ASSERT_TRUE(platform::SetCurrentFolder(D("\\difones")));
  }
  ASSERT_TRUE(platform::SetCurrentFolder("C:\\"));
  const std::string before = platform::CurrentFolder();
  EXPECT_EQ(DiphoneSynthStart(), kDiphoneReady);
  EXPECT_TRUE(DiphoneSynthStarted());
  EXPECT_EQ(DiphoneLetterFolder(), D("\\letras\\"));
  EXPECT_EQ(DiphoneFolder(), D("\\difones\\"));
  EXPECT_EQ(LetterFolder(), D("\\letras\\"));  // the recorded voice's too
  // The program's folder and the letter drive's folder are as they were.
  EXPECT_EQ(platform::CurrentFolder(), before);
  if (zb::testing::DriveFolder::kMapsDrives) {
    EXPECT_EQ(platform::CurrentFolderOfDrive('D'), "D:\\difones");
  }
  DiphoneSynthFinish();
  EXPECT_FALSE(DiphoneSynthStarted());
}

TEST_F(SynthStart, MissingPartsGiveTheirCodes) {
  struct Case {
    const char* what;
    const char* remove;  // below the temporary folder
    int code;
  };
  const Case cases[] = {
      {"letter folder", "d/letras", kDiphoneVoiceMissing},
      {"index", "d/difones/TESTE.IND", kDiphoneVoiceMissing},
      {"data", "d/difones/TESTE.DIF", kDiphoneVoiceMissing},
      {"rules", "d/difones/regras.rgr", kDiphoneRulesMissing},
      {"exceptions", "d/difones/portug.exc", kDiphoneRulesMissing},
      {"diphone folder", "d/difones", kDiphoneVoiceMissing},
  };
  for (const Case& c : cases) {
    const auto saved = dir_ / "saved";
    std::filesystem::rename(dir_ / c.remove, saved);
    const std::string before = platform::CurrentFolder();
    EXPECT_EQ(DiphoneSynthStart(), c.code) << c.what;
    EXPECT_FALSE(DiphoneSynthStarted()) << c.what;
    EXPECT_EQ(platform::CurrentFolder(), before) << c.what;
    DiphoneSynthFinish();
    std::filesystem::rename(saved, dir_ / c.remove);
    EXPECT_EQ(DiphoneSynthStart(), kDiphoneReady) << c.what;
    DiphoneSynthFinish();
  }
  // Another voice name than the inventory's.
  SetDiphoneVoiceName("");
  EXPECT_EQ(DiphoneSynthStart(), kDiphoneVoiceMissing);
}

TEST_F(SynthStart, DefaultFoldersAndTheirLengthLimit) {
  if (!zb::testing::DriveFolder::kMapsDrives) GTEST_SKIP() << "drive C: is the system's own";
  // Without the keys: c:\qelmar\som\letras and c:\qelmar\som\difones.
  Settings("[TRADUTOR]\r\n");
  zb::testing::SetEnv("ZELBAR_DRIVE_C", (dir_ / "d").string());
  std::filesystem::create_directories(dir_ / "d/qelmar/som/letras");
  std::filesystem::rename(dir_ / "d/difones", dir_ / "d/qelmar/som/difones");
  EXPECT_EQ(DiphoneSynthStart(), kDiphoneReady);
  EXPECT_EQ(DiphoneLetterFolder(), "c:\\qelmar\\som\\letras\\");
  DiphoneSynthFinish();

  // A folder setting keeps 79 characters: what follows is never seen.
  const std::string long_name(79 - std::string("d:\\").size(), 'x');
  std::filesystem::create_directories(dir_ / "d" / long_name);
  Settings("[TRADUTOR]\r\ndirLetras=d:\\" + long_name +
           "\\more\r\nDIRDIFONES=c:\\qelmar\\som\\difones\r\n");
  EXPECT_EQ(DiphoneSynthStart(), kDiphoneReady);
  EXPECT_EQ(DiphoneLetterFolder(), "d:\\" + long_name + "\\");
  zb::testing::UnsetEnv("ZELBAR_DRIVE_C");
}

TEST_F(Synth, WithoutAStartNothingIsPlayed) {
  SpeakUnits("[ /_A]");
  EXPECT_TRUE(Blocks().empty());
}

}  // namespace
}  // namespace zb::diphone
