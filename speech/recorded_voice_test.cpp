/*
 * Checks the wording and file names of numbers directly, then plays recordings written into a test
 * folder that is mounted as drive D. Blocks() gives the size of each sound block played so far and
 * Recorded() the sample bytes, so giving recordings different lengths and fill letters shows which
 * were heard, in what order and how they were joined. Damaged, vanishing and irregular files are
 * tried as well, to see that the remaining words still play.
 */
#include "speech/recorded_voice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "console_link/testing/fake_console.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "sound/testing/recorded_sound.h"
#include "sound/wav_header.h"
#include "sound/wav_player.h"
#include "speech/waits.h"
#include "tests/drive_folder.h"
#include "tests/odd_files.h"

namespace zb {
namespace {

using zb::testing::FakeConsolePressKey;
using zb::testing::RecordedSoundTest;

TEST(RecordedNumberWords, ReadsNumbersWithTheRecordedWords) {
  struct Case {
    uint64_t n;
    const char* words;
  };
  // Covers the places where the wording changes: "cem" against "cento", teens, singular and plural
  // scale words, and "e " before the last group only. A leading "um" is dropped for 1000 and 1001
  // but kept in 1001000, whose text begins with "um milhão". The trailing blanks are part of the
  // expected result.
  const Case cases[] = {
      {0, "zero"},
      {1, "um"},
      {14, "quatorze"},
      {16, "dezesseis"},
      {17, "dezessete"},
      {21, "vinte e um"},
      {100, "cem"},
      {101, "cento e um"},
      {110, "cento e dez"},
      {200, "duzentos"},
      {999, "novecentos e noventa e nove"},
      {1000, "mil "},
      {1001, "mil e um"},
      {1100, "mil e cem"},
      {1234, "mil e duzentos e trinta e quatro"},
      {2000, "dois mil "},
      {21000, "vinte e um mil "},
      {1000000, "um milh\343o "},
      {3000000, "tres milh\365es "},
      {1001000, "um milh\343o e um mil "},
      {2000100, "dois milh\365es e cem"},
      {1000000000, "um bilh\343o "},
      {1000000000000, "um trilh\343o "},
      {999999999999999,
       "novecentos e noventa e nove trilh\365es novecentos e noventa e nove bilh\365es novecentos "
       "e noventa e nove milh\365es novecentos e noventa e nove mil e "
       "novecentos e noventa e nove"},
  };
  for (const Case& c : cases) EXPECT_EQ(RecordedNumberWords(c.n), c.words) << c.n;
}

TEST(RecordedNumberWords, FileNamesKeepEightCharacters) {
  struct Case {
    const char* word;
    const char* file;
  };
  // "dezessete" and "dezesseis" share their first seven letters and must still get different
  // files. Accented letters become plain ones, and longer words lose all but seven letters.
  const Case cases[] = {
      {"dezessete", "_dezeset.wav"},
      {"dezesseis", "_dezesse.wav"},
      {"quatorze", "_quatorz.wav"},
      {"milh\365es", "_milhoes.wav"},
      {"milh\343o", "_milhao.wav"},
      {"trilh\365es", "_trilhoe.wav"},
      {"e", "_e.wav"},
      {"cinquenta", "_cinquen.wav"},
      {"quatrocentos", "_quatroc.wav"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberWordFileName(c.word), c.file) << c.word;
}

class RecordedVoice : public RecordedSoundTest {
 protected:
  void SetUp() override {
    RecordedSoundTest::SetUp();
    SpeechWaitsInitialise();
    // Has to come before the folders are set, because D() dereferences this optional.
    drive_D_.emplace('D', dir_.path());
    // One folder is given with a closing backslash and two without, so both forms are exercised.
    SetLetterFolder(D("\\letras"));
    SetRecordedWordFolders(D("\\dir\\"), D("\\palavras"));
  }
  void TearDown() override {
    StopWave();
    drive_D_.reset();
  }

  // A path on the test's drive D:.
  std::string D(std::string_view rest) const { return (*drive_D_)(rest); }
  std::optional<zb::testing::DriveFolder> drive_D_;
};

TEST_F(RecordedVoice, LetterAndWordSoundsComeFromTheirFolders) {
  // The file name carries the character code in decimal, and the code is a byte, so 231 must not
  // come out negative.
  WriteWave("letras/_65.wav", 1001, 'A');
  WriteWave("letras/_231.wav", 1002, 'c');
  WriteWave("dir/_zero.wav", 1003, 'z');
  WriteWave("palavras/casa.wav", 1004, 'p');
  PlayLetterSound(65);
  PlayLetterSound(231);
  PlayLetterSound(66);  // no recording: silent
  PlayWordSound("_zero");
  PlayWordSound("casa");
  // The underscore alone selects the folder, so casa.wav in the word folder is not considered.
  PlayWordSound("_casa");  // not in the DIRLETRAS folder
  EXPECT_EQ(Blocks(), (std::vector<uint32_t>{1001, 1002, 1003, 1004}));
  EXPECT_EQ(QueuedWaveBlocks(), 0);  // each was heard before the call returned
}

TEST_F(RecordedVoice, NumberWordsAreJoinedIntoOneSound) {
  WriteWave("letras/_mil.wav", 300, 'm');
  WriteWave("letras/_e.wav", 400, 'e');
  WriteWave("letras/_duzento.wav", 500, 'd');
  WriteWave("letras/_trinta.wav", 600, 't');
  WriteWave("letras/_quatro.wav", 700, 'q');
  PlayWordList(RecordedNumberWords(1234));
  // The words are mil, e, duzentos, e, trinta, e, quatro: 3300 bytes in a single block, with the
  // recording of "e" used three times.
  EXPECT_EQ(Blocks(), (std::vector<uint32_t>{300 + 400 + 500 + 400 + 600 + 400 + 700}));
  const std::string heard = Recorded();
  EXPECT_EQ(heard.substr(0, 300), std::string(300, 'm'));
  EXPECT_EQ(heard.substr(300, 400), std::string(400, 'e'));
  // "quatro" starts after 300 + 400 + 500 + 400 + 600 + 400 = 2600 bytes.
  EXPECT_EQ(heard.substr(2600, 699), std::string(699, 'q'));
}

TEST_F(RecordedVoice, OverThirtyThousandBytesPlayAsConsecutiveSounds) {
  WriteWave("letras/_tres.wav", 20000, 't');
  WriteWave("letras/_milhoes.wav", 15000, 'm');
  PlayWordList(RecordedNumberWords(3000000));  // "tres milhões "
  // Together 35000 bytes would not fit, so the first word is played before the second is read; a
  // recording is not split across two sounds.
  EXPECT_EQ(Blocks(), (std::vector<uint32_t>{20000, 15000}));
}

TEST_F(RecordedVoice, OddRecordingsNeverOverrunTheBuffer) {
  dir_.Write("letras/_um.wav", "RIFF short");  // under its 44-byte header: skipped
  WriteWave("letras/_dois.wav", 40000, 'd');   // over 30000 bytes: cut
  WriteWave("letras/_tres.wav", 10, 't');
  PlayWordList("um dois tres um");
  // "dois" fills the buffer to its limit, so it is played before "tres" is added. The 10 bytes of
  // "tres" arrive as a block of 256, and both "um" entries add nothing.
  EXPECT_EQ(Blocks(), (std::vector<uint32_t>{30000, 256}));
}

TEST_F(RecordedVoice, RecordingsThatVanishOrShrinkOnceOpenedLeaveTheOthersWhole) {
  WriteWave("letras/_mil.wav", 300, 'm');
  WriteWave("letras/_e.wav", 400, 'e');
  WriteWave("letras/_cem.wav", 500, 'c');
  // "mil" is removed once opened (what was opened still reads whole), "e"
  // shrinks under its header, "cem" to half its samples.
  platform::SetFileOpenedHook([](const std::filesystem::path& opened) {
    const std::string name = opened.filename().string();
    if (name == "_mil.wav") std::filesystem::remove(opened);
    if (name == "_e.wav") std::filesystem::resize_file(opened, 20);
    if (name == "_cem.wav") std::filesystem::resize_file(opened, 44 + 250);
  });
  PlayWordList("mil e cem");
  // Cleared before the next list, or it would go on changing the files opened there.
  platform::SetFileOpenedHook({});
  // "mil" keeps its 300 bytes, "e" gives nothing, and "cem" adds only the 250 it still had,
  // directly after "mil".
  EXPECT_EQ(Blocks(), (std::vector<uint32_t>{300 + 250}));
  const std::string heard = Recorded();
  EXPECT_EQ(heard.substr(0, 300), std::string(300, 'm'));
  EXPECT_EQ(heard.substr(300, 249), std::string(249, 'c'));
  // Removed for good now: the next list goes on without it.
  PlayWordList("mil cem");
  // Blocks() still holds the first list's block; the second list adds only the 250 bytes of "cem",
  // seen as a block of 256.
  EXPECT_EQ(Blocks(), (std::vector<uint32_t>{300 + 250, 256}));
}

// A number word's recording standing for each odd file is skipped; the
// others are joined whole.
TEST_F(RecordedVoice, RecordingsThatAreNotRegularFilesOrCannotBeReadAreSkipped) {
  zb::testing::HangGuard guard;
  WriteWave("letras/_mil.wav", 300, 'm');
  WriteWave("letras/_cem.wav", 500, 'c');
  for (const auto& odd : zb::testing::MakeOddFiles(dir_, "_e.wav")) {
    // Blocks() keeps growing through the loop, so only the entries after this count belong to the
    // current odd file.
    const size_t before = Blocks().size();
    std::error_code linked;
    // The link gives the odd file the name looked up for the word "e", between two good
    // recordings.
    std::filesystem::create_symlink(odd.path, dir_ / "letras/_e.wav", linked);
    if (linked) GTEST_SKIP() << "no symbolic link can be made here: " << linked.message();
    PlayWordList("mil e cem");
    // Frees the name, which the next round needs for its own link.
    std::filesystem::remove(dir_ / "letras/_e.wav");
    const std::vector<uint32_t> all = Blocks();
    const std::vector<uint32_t> blocks(all.begin() + static_cast<std::ptrdiff_t>(before),
                                       all.end());
    if (odd.what == "a 2 GB sparse file") {
      // A regular file: one buffer of its zeros (30000 bytes) is heard.
      EXPECT_EQ(blocks, (std::vector<uint32_t>{300, 30000, 500})) << odd.what;
    } else {
      EXPECT_EQ(blocks, (std::vector<uint32_t>{300 + 500})) << odd.what;
    }
  }
}

TEST_F(RecordedVoice, WithoutRecordingsANumberIsSilent) {
  // None of the words has a file, so nothing is gathered and no empty sound is played; the two
  // lists below hold no words at all.
  PlayWordList(RecordedNumberWords(987654));
  PlayWordList("");
  PlayWordList("   ");
  EXPECT_TRUE(Blocks().empty());
}

TEST_F(RecordedVoice, PlayWaveAndWaitReturnsWhenHeardOrStopped) {
  // 11025 samples at 11025 Hz last exactly the 1000 ms checked below.
  std::vector<uint8_t> image(44 + 11025, 'a');
  MakeWaveHeader(image, 11025, 11025, 8, 1);
  const int64_t start = platform::ClockMs();
  PlayWaveAndWait(image);
  EXPECT_EQ(platform::ClockMs(), start + 1000);
  // With a key already waiting, the second call returns without the clock moving, and no further
  // block is played.
  FakeConsolePressKey('x');
  PlayWaveAndWait(image);
  EXPECT_EQ(platform::ClockMs(), start + 1000);
  EXPECT_EQ(Blocks().size(), 1u);
}

}  // namespace
}  // namespace zb
