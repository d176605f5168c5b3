/*
 * Drives the braille chord keyboard with scripted keys in a headless console and checks the queued
 * entries, the chord's bits and signs, the mode, and the tones that announce it. Chord turns a
 * group of keys into script text, Type hands the script over, and the keys take effect once
 * messages are pumped or a line is read. The mode outlives the window, so the fixture sets it to 0
 * before and after each test. The tone tests record the sound in a temporary folder and name each
 * block by its samples.
 */
#include "console/braille.h"

#include <gtest/gtest.h>

#include <sstream>

#include "console/braille_table.h"
#include "console/console_test_fixture.h"
#include "console/tones.h"
#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"
#include "platform/window/keys.h"
#include "tests/temp_folder.h"

namespace zb {
namespace {

using Entries = std::vector<uint8_t>;

// The script of one chord: its keys pressed in the order given and released
// in the order given by release (all of them, first to last, when empty).
// Keys are f d s j k l for the dots and a blank for the space bar.
std::string Chord(const std::string& keys, const std::string& release = "") {
  auto name = [](char k) { return k == ' ' ? std::string("Space") : std::string(1, k); };
  std::string script;
  // All presses come before the first release, which is what makes the keys one cell: "fd" gives
  // 0:Hold+f,0:Hold+d,0:Release+f,0:Release+d.
  for (char k : keys) script += "0:Hold+" + name(k) + ",";
  for (char k : release.empty() ? keys : release) script += "0:Release+" + name(k) + ",";
  // The loops leave a comma at the end; without it, callers can join chords with commas of their
  // own. At least one key must be given, or there is nothing to remove.
  script.pop_back();
  return script;
}

class BrailleTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // Comes after the base set-up because opening the window sets the mode from the settings. Mode
    // 0 also drops the bits and signs an earlier test may have left.
    ConsoleSetBrailleMode(0);
  }
  void TearDown() override { ConsoleSetBrailleMode(0); }

  // The entries the chords queue, each chord served before the next.
  static Entries Cells(int mode, const std::vector<std::string>& chords) {
    // The mode is set directly, with no pass through 0, so the clearing that comes with mode 0
    // does not happen between two calls.
    ConsoleSetBrailleMode(mode);
    while (ConsoleKeyWaiting()) ConsoleReadKey();
    for (const std::string& chord : chords) {
      Type(Chord(chord));
      ConsolePumpAllMessages();
    }
    // Reading the entries does not remove them from the queue, which is why the loop above empties
    // it before each set of chords.
    return QueuedKeys();
  }
};

TEST_F(BrailleTest, TheTableGivesEachCellItsCharacter) {
  struct Case {
    const char* dots;  // chord keys
    uint8_t character;
  };
  const Case cases[] = {
      {"f", 'a'},      {"fd", 'b'},      {"fj", 'c'},   {"fjk", 'd'},   {"fk", 'e'},
      {"dj", 'i'},     {"djk", 'j'},     {"fs", 'k'},   {"fsjl", 'x'},  {"djkl", 'w'},
      {"fsjkl", 'y'},  {"fskl", 'z'},    {"", ' '},     {"d", ','},     {"ds", ';'},
      {"dk", ':'},     {"dsk", '!'},     {"sl", '-'},   {"dl", '?'},    {"sj", 0xED},  // í
      {"sjk", 0xE3},   {"fdsjkl", 0xE9},                                               // ã, é
      {"fdsjl", 0xE7}, {"fdskl", 0xE1},  {"fdl", 0xEA}, {"fl", 0xE2},    // ç á ê â
      {"fdjl", 0xE0},  {"djl", 0xF5},    {"sjl", 0xF3}, {"fjkl", 0xF4},  // à õ ó ô
      {"dsjkl", 0xFA}, {"fdk", 'h'},     {"jl", '{'},   {"sjkl", '#'},   // ú h { #
      {"jk", 0xAC},    {"l", 0xFD},      {"dkl", 0xFF}, {"k", '~'},      // ¬ ý ÿ ~
  };
  for (const Case& c : cases) {
    uint8_t dots = 0;
    // An empty dots string skips the loop and looks up cell 0, the blank, which no chord of dot
    // keys can form.
    for (const char* k = c.dots; *k; ++k) {
      // A key's place in "fdsjkl" is its bit number. For "sj" the places 2 and 3 give 4 + 8 = 12,
      // and entry 12 of the table is 237, the í expected above.
      dots |= static_cast<uint8_t>(1 << std::string("fdsjkl").find(*k));
    }
    EXPECT_EQ(BrailleTable[dots], c.character) << c.dots;
  }
}

// The chord jl is cell 8 + 32 = 40 and sjkl is cell 4 + 8 + 16 + 32 = 60, whose characters are 123
// and 35. Here they are queued, and the f after each still gives a plain a.
TEST_F(BrailleTest, ModeOneQueuesTheTablesCharacters) {
  struct Case {
    std::vector<std::string> chords;
    Entries entries;
  };
  const Case cases[] = {
      {{"f"}, {'a'}},
      {{"fd"}, {'b'}},
      // The signs of mode 2 are plain characters here.
      {{"jl"}, {123}},
      {{"sjkl"}, {35}},
      {{"jl", "f", "sjkl", "f"}, {123, 'a', 35, 'a'}},
      {{"fdsjkl", "sj"}, {0xE9, 0xED}},
  };
  for (const Case& c : cases) EXPECT_EQ(Cells(1, c.chords), c.entries) << c.chords.front();
}

TEST_F(BrailleTest, ModeTwoReadsTheCapitalAndNumberSigns) {
  const std::string capital = "jl";
  const std::string number = "sjkl";
  struct Case {
    const char* what;
    std::vector<std::string> chords;
    Entries entries;
  };
  // The signs themselves queue nothing. After the number sign the letters a to i count as 1 to 9
  // and j as 0, so djk, cell 2 + 8 + 16 = 26, gives 0 instead of j. The chord s, an apostrophe in
  // the table, becomes a full stop.
  const Case cases[] = {
      {"one capital sign: the next letter only", {capital, "f", "fd"}, {'A', 'b'}},
      {"two capital signs: every letter", {capital, capital, "f", "fd"}, {'A', 'B'}},
      {"a space chord ends the capitals",
       {capital, capital, "f", "fd", " ", "fj"},
       {'A', 'B', ' ', 'c'}},
      {"another character ends one capital sign", {capital, "d", "f"}, {',', 'a'}},
      {"accented letters stay as they are", {capital, "fdsjl", "f"}, {0xE7, 'a'}},
      {"the number sign", {number, "f", "fd", "djk", "s", "fj"}, {'1', '2', '0', '.', '3'}},
      {"dot 5 ends the numbers", {number, "f", "k", "f"}, {'1', '~', 'a'}},
      {"a space chord ends the numbers", {number, "f", " ", "f"}, {'1', ' ', 'a'}},
      {"letters after j stay letters", {number, "dj", "fs"}, {'9', 'k'}},
      {"a capital sign with numbers", {number, capital, "f"}, {'1'}},
  };
  for (const Case& c : cases) EXPECT_EQ(Cells(2, c.chords), c.entries) << c.what;
}

TEST_F(BrailleTest, SpaceChordsMakeControlCharacters) {
  struct Case {
    std::string chord;
    uint8_t entry;
  };
  // With the space bar, each expected entry is the low five bits of the character its dots give
  // alone: sj is 237 = 224 + 13, so it gives 13, the code of Enter. The space bar without dots is
  // the exception and stays a blank.
  const Case cases[] = {
      {" ", ' '}, {" f", 1}, {" fdk", 8}, {" dj", 9}, {" sj", 13}, {" fd", 2},
  };
  for (int mode : {1, 2}) {
    for (const Case& c : cases) {
      EXPECT_EQ(Cells(mode, {c.chord}), Entries{c.entry}) << mode << " [" << c.chord << "]";
    }
  }
}

TEST_F(BrailleTest, TheCellComesOnceWithTheLastRelease) {
  ConsoleSetBrailleMode(1);
  // The dots 1 + 8 + 16 = 25 give d whichever key goes up first, since the cell is built from what
  // was pressed and not from what is still down.
  for (const char* release : {"fjk", "kjf", "jfk", "kfj"}) {
    while (ConsoleKeyWaiting()) ConsoleReadKey();
    Type(Chord("fjk", release));
    ConsolePumpAllMessages();
    EXPECT_EQ(QueuedKeys(), Entries{'d'}) << release;
    EXPECT_EQ(ChordBits(), 0) << release;
    EXPECT_EQ(HeldBits(), 0) << release;
  }
  // Halfway: the bits are kept, nothing is queued.
  while (ConsoleKeyWaiting()) ConsoleReadKey();
  Type("0:Hold+f,0:Hold+k,0:Release+k");
  ConsolePumpAllMessages();
  // K is up again but its dot still counts: the chord keeps 1 + 16 while only F, bit 1, is held.
  // Releasing F then completes cell 17, the letter e.
  EXPECT_EQ(ChordBits(), 1 | 16);
  EXPECT_EQ(HeldBits(), 1);
  EXPECT_EQ(QueuedKeys(), Entries{});
  Type("0:Release+f");
  ConsolePumpAllMessages();
  EXPECT_EQ(QueuedKeys(), Entries{'e'});
}

TEST_F(BrailleTest, OtherKeysEndTheSignsAndLettersOutsideTheChordGiveABlank) {
  ConsoleSetBrailleMode(2);
  while (ConsoleKeyWaiting()) ConsoleReadKey();
  // A key that is neither a letter nor the space bar ends the signs.
  Type(Chord("jl") + "," + Chord("jl") + "," + Chord("sjkl"));
  ConsolePumpAllMessages();
  EXPECT_TRUE(AllCapitals());
  EXPECT_TRUE(NumberMode());
  Type("0:Left");
  ConsolePumpAllMessages();
  EXPECT_FALSE(CapitalNext());
  EXPECT_FALSE(AllCapitals());
  EXPECT_FALSE(NumberMode());
  // The arrow still types as usual, as two entries, a 0 and then its code 75. The three sign
  // chords before it have left nothing in the queue.
  EXPECT_EQ(QueuedKeys(), (Entries{0, 75}));
  // A letter that is no chord key, released with no chord key held, gives
  // the blank of the empty cell.
  while (ConsoleKeyWaiting()) ConsoleReadKey();
  // The blank that g produces also uses up the capital sign, so the f after it gives a small a.
  Type(Chord("jl") + ",0:g," + Chord("f"));
  ConsolePumpAllMessages();
  EXPECT_EQ(QueuedKeys(), (Entries{' ', 'a'}));
}

TEST_F(BrailleTest, KeysReleasedWithCtrlStayHeld) {
  ConsoleSetBrailleMode(1);
  while (ConsoleKeyWaiting()) ConsoleReadKey();
  Type("0:Hold+f");
  ConsolePumpAllMessages();
  // Released while Ctrl is held: not the chord's.
  platform::Post(platform::KeyMessage(ConsoleWindow(), 'F', false, platform::kCtrlHeld));
  ConsolePumpAllMessages();
  EXPECT_EQ(HeldBits(), 1);
  EXPECT_EQ(QueuedKeys(), Entries{});
  // Ctrl with a chord key types as Ctrl does.
  Type("0:Ctrl+d");
  ConsolePumpAllMessages();
  EXPECT_EQ(QueuedKeys(), Entries{4});
  // F is pressed again while its bit is still set, which changes nothing; its release without Ctrl
  // then empties the held keys and completes the cell as a single a.
  Type(Chord("f"));
  ConsolePumpAllMessages();
  EXPECT_EQ(QueuedKeys(), (Entries{4, 'a'}));
}

TEST_F(BrailleTest, TypedLettersAndBlanksAreIgnoredWhileOtherCharactersPass) {
  ConsoleSetBrailleMode(1);
  while (ConsoleKeyWaiting()) ConsoleReadKey();
  // These are character messages with no key behind them. Only x, Q and the blank are dropped; the
  // accented letters pass, since no chord key types them.
  for (uint8_t c : {uint8_t{'x'}, uint8_t{'Q'}, uint8_t{' '}, uint8_t{'1'}, uint8_t{0xE7},
                    uint8_t{','}, uint8_t{0xC9}}) {
    platform::Post(ConsoleWindow(), platform::kCharMessage, c);
  }
  ConsolePumpAllMessages();
  EXPECT_EQ(QueuedKeys(), (Entries{'1', 0xE7, ',', 0xC9}));
  // Typed as keys: the digit and the accented letter type as usual.
  while (ConsoleKeyWaiting()) ConsoleReadKey();
  // The script is UTF-8, so the two bytes C3 A3 are one ã, which arrives in the queue as the
  // single code page 1252 byte E3.
  Type("0:5,0:\xC3\xA3,0:Enter");
  ConsolePumpAllMessages();
  EXPECT_EQ(QueuedKeys(), (Entries{'5', 0xE3, 13}));
  // The queue is not emptied here, so the last check expects the three earlier entries followed by
  // the x and the blank that mode 0 lets through.
  ConsoleSetBrailleMode(0);
  Type("0:x,0: ");
  ConsolePumpAllMessages();
  EXPECT_EQ(QueuedKeys(), (Entries{'5', 0xE3, 13, 'x', ' '}));
}

TEST_F(BrailleTest, ALineTypedInChordsIsReadBack) {
  Reopen("[BRAILLE]\nMODO=1\n");
  EXPECT_EQ(BrailleMode(), 1);
  // c a s a, then Enter as space with the dots of í.
  Type(Chord("fj") + "," + Chord("f") + "," + Chord("dsj") + "," + Chord("f") + "," + Chord(" sj"));
  // Nothing pumps the messages beforehand: reading the line has to serve the scripted keys itself.
  // The chord with the space bar and sj gives 13, which ends the line.
  EXPECT_EQ(ConsoleReadLine(128), "casa\r\n");
  EXPECT_EQ(Row(0), "casa");
}

// The tones the record device heard, by frequency, and "stop" for their ends.
class BrailleTones : public BrailleTest {
 protected:
  void SetUp() override {
    BrailleTest::SetUp();
    // Selected after the base set-up, so that no tone from resetting the mode gets into the
    // recording.
    ASSERT_TRUE(platform::SelectAudioBackend("record:" + (dir_ / "out.wav").string()));
  }
  void TearDown() override {
    // The mode is turned off while the recording device is still in place; the device is then let
    // go before dir_ is destroyed.
    BrailleTest::TearDown();
    platform::SelectAudioBackend("null");
  }
  std::vector<std::string> Heard() const {
    std::istringstream log(testing::ReadBytes(dir_ / "out.wav.log"));
    const std::string wav = testing::ReadBytes(dir_ / "out.wav");
    std::vector<std::string> heard;
    // The samples start after the 44-byte header of the WAV file and lie end to end, so at moves
    // on by the size of each logged block.
    size_t at = 44;
    std::string word, what;
    while (log >> word >> what) {
      // A stop entry has no further fields, while a block's entry goes on with three numbers.
      // Reading them after a stop would take words from the next entry.
      if (what == "stop") {
        heard.push_back("stop");
        continue;
      }
      uint32_t bits, channels;
      size_t bytes;
      log >> bits >> channels >> bytes;
      const std::string samples = wav.substr(at, bytes);
      at += bytes;
      // A block that matches none of the tones stays "?", so an unexpected sound fails the
      // comparison instead of being passed over.
      std::string name = "?";
      for (uint16_t f : {100, 400, 800, 1600}) {
        const std::vector<uint8_t> image = MakeToneImage(f);
        // Each tone is made anew and compared without its own 44-byte header, over as many bytes
        // as were logged; the image must hold at least that many samples.
        if (samples == std::string(image.begin() + 44, image.begin() + 44 + bytes)) {
          name = std::to_string(f);
        }
      }
      heard.push_back(name);
    }
    return heard;
  }
  testing::TempFolder dir_;
};

TEST_F(BrailleTones, CtrlAltF11StepsThroughTheModesAndF12TurnsThemOff) {
  using Tones = std::vector<std::string>;
  struct Step {
    const char* keys;
    int mode;
    Tones tones;
  };
  // Ctrl+Alt+F11 goes from 0 to 1 and then alternates between 2 and 1, never back to 0. Only F12
  // turns the mode off, and a second F12 is silent because it was off already.
  const Step steps[] = {
      {"0:Ctrl+Alt+F11", 1, {"800", "stop", "1600", "stop"}},
      {"0:Ctrl+Alt+F11", 2, {"800", "stop", "400", "stop"}},
      {"0:Ctrl+Alt+F11", 1, {"800", "stop", "1600", "stop"}},
      {"0:Ctrl+Alt+F12", 0, {"100", "stop"}},
      {"0:Ctrl+Alt+F12", 0, {}},
  };
  Tones expected;
  for (const Step& s : steps) {
    const int64_t before = platform::ClockMs();
    Type(s.keys);
    ConsolePumpAllMessages();
    EXPECT_EQ(BrailleMode(), s.mode) << s.keys;
    // Each tone sounds for 200 ms.
    EXPECT_EQ(platform::ClockMs() - before, static_cast<int64_t>(s.tones.size()) / 2 * 200);
    // Heard reads the log from its beginning each time, so the expected tones pile up over the
    // steps.
    expected.insert(expected.end(), s.tones.begin(), s.tones.end());
    EXPECT_EQ(Heard(), expected) << s.keys;
  }
  EXPECT_FALSE(platform::LoopingSoundPlaying());
  // The keys queue nothing.
  EXPECT_EQ(QueuedKeys(), Entries{});
}

// Where the window system takes Ctrl+Alt+F-keys for itself, Ctrl+Shift
// does the same; Ctrl or Shift alone with F11 and F12 stay function keys.
TEST_F(BrailleTones, CtrlShiftF11AndF12DoWhatCtrlAltDoes) {
  using Tones = std::vector<std::string>;
  struct Step {
    const char* keys;
    int mode;
    Tones tones;
    Entries queued;
  };
  // Both key combinations act on the same mode: Ctrl+Alt+F11 in the third step takes mode 2,
  // reached with Ctrl+Shift, back to 1. In the last step the two function keys queue a 0 and a
  // code each.
  const Step steps[] = {
      {"0:Ctrl+Shift+F11", 1, {"800", "stop", "1600", "stop"}, {}},
      {"0:Ctrl+Shift+F11", 2, {"800", "stop", "400", "stop"}, {}},
      {"0:Ctrl+Alt+F11", 1, {"800", "stop", "1600", "stop"}, {}},
      {"0:Ctrl+Shift+F12", 0, {"100", "stop"}, {}},
      {"0:Ctrl+Shift+F12", 0, {}, {}},
      {"0:Ctrl+Alt+Shift+F11", 1, {"800", "stop", "1600", "stop"}, {}},
      {"0:Ctrl+Alt+Shift+F12", 0, {"100", "stop"}, {}},
      {"0:Shift+F11,0:Ctrl+F12", 0, {}, {0, 69, 0, 105}},
  };
  Tones expected;
  for (const Step& s : steps) {
    Type(s.keys);
    ConsolePumpAllMessages();
    EXPECT_EQ(BrailleMode(), s.mode) << s.keys;
    expected.insert(expected.end(), s.tones.begin(), s.tones.end());
    EXPECT_EQ(Heard(), expected) << s.keys;
    EXPECT_EQ(QueuedKeys(), s.queued) << s.keys;
    while (ConsoleKeyWaiting()) ConsoleReadKey();
  }
}

TEST_F(BrailleTones, TheSettingsModeIsAnnouncedAsTheWindowOpens) {
  struct Case {
    const char* modo;
    int mode;
    std::vector<std::string> tones;
  };
  // The order matters, since closing the window leaves the mode as it was. The first "0" sounds
  // the low tone because "A" left mode 1 on (65 AND 3 is 1); the second finds it off and is
  // silent.
  const Case cases[] = {
      {"1", 1, {"800", "stop", "1600", "stop"}},
      {"2", 2, {"800", "stop", "400", "stop"}},
      {"3", 1, {"800", "stop", "1600", "stop"}},
      {"A", 1, {"800", "stop", "1600", "stop"}},  // 65 AND 3
      {"0", 0, {"100", "stop"}},                  // it was on
      {"0", 0, {}},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    Reopen(std::string("[BRAILLE]\nMODO=") + c.modo + "\n");
    EXPECT_EQ(BrailleMode(), c.mode) << c.modo;
    expected.insert(expected.end(), c.tones.begin(), c.tones.end());
    EXPECT_EQ(Heard(), expected) << c.modo;
  }
}

TEST_F(BrailleTones, TurningTheModeOffClearsTheChord) {
  ConsoleSetBrailleMode(2);
  // F stays down through both jl chords, so their releases complete no cell: the chord gathers 1 +
  // 8 + 32 = 41 while the held keys return to 1.
  Type("0:Hold+f," + Chord("jl") + "," + Chord("jl"));
  ConsolePumpAllMessages();
  EXPECT_EQ(HeldBits(), 1);
  ConsoleSetBrailleMode(0);
  EXPECT_EQ(ChordBits(), 0);
  EXPECT_EQ(HeldBits(), 0);
  EXPECT_FALSE(CapitalNext());
  EXPECT_FALSE(AllCapitals());
  // Turning it on keeps the chord as it is.
  ConsoleSetBrailleMode(1);
  Type("0:Hold+d");
  ConsolePumpAllMessages();
  ConsoleSetBrailleMode(2);
  // Bit 2 alone is D, pressed in mode 1 and kept in mode 2. The F held earlier is not in it, as
  // mode 0 forgot it without seeing its release.
  EXPECT_EQ(HeldBits(), 2);
}

}  // namespace
}  // namespace zb
