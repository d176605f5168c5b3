#include "tts/timing.h"

#include <gtest/gtest.h>

#include <set>

#include "base/text.h"
#include "tts/voice_fixture.h"

namespace zb::tts {
namespace {

using Lines = std::vector<std::string>;

// Base pitch 230, level 5 at 100 % and level 0 at zero; pauses "_," and "__"
// have their own durations, every other phoneme the default of 100.
constexpr const char* kProsody =
    "[DURAÇÃO]\n"
    "_,=250\n"
    "__=300\n"
    "A=70\n"
    "[CHAVES]\n"
    "[PROSÓDIA]\n"
    "HERTZ=230\n"
    "TABHERTZ=0,10,20,30,40,100,60,70,80,90\n";

// A phoneme used in a test but absent here would have no pairs at all, and its lines would gain
// fillers the test did not ask for.
const char* const kPhonemes[] = {"_", "k", "a", "z", "d", "e", "r2", "r", "y", "t", "b"};

class TimingTest : public VoiceFixture {
 protected:
  void SetUp() override {
    VoiceFixture::SetUp();
    ASSERT_TRUE(prosody_.LoadProsody(Write("v.pro", kProsody)));
    LoadDiphones({});
  }

  // A diphone list with every pair of the test phonemes except the missing
  // ones.
  void LoadDiphones(const std::set<std::string>& missing) {
    std::string text = "; every pair\n";
    for (const char* first : kPhonemes) {
      for (const char* second : kPhonemes) {
        const std::string name = std::string(first) + "-" + second;
        // The loader reads only the two names, so "k a 1000 50" gives "k-a" and the numbers have
        // no effect.
        if (!missing.count(name)) text += std::string(first) + " " + second + " 1000 50\n";
      }
    }
    ASSERT_TRUE(timing_.LoadDiphoneList(Write("v.dfn", text)));
  }

  // Timing compares single bytes such as line[0] with its marks. "¨" is one byte in CP1252 but two
  // in UTF-8, so the lines are converted on the way in and back on the way out.
  Lines Build(const Lines& utf8_lines, double duration_factor = 1.0, double pitch_factor = 1.0) {
    PhonemeList lines;
    for (const auto& line : utf8_lines) lines.push_back(Utf8ToCp1252(line));
    Lines out;
    for (const auto& line :
         timing_.BuildPhonemeLines(lines, prosody_, duration_factor, pitch_factor)) {
      out.push_back(Cp1252ToUtf8(line));
    }
    return out;
  }

  ProsodySettings prosody_;
  PhonemeTiming timing_;
};

// The "z" after the stress is lengthened but gets no target: once the stress target is set, only
// the last phoneme of the word gets another.
TEST_F(TimingTest, StressLengthensTheRestOfTheWord) {
  EXPECT_EQ(Build({";555|casa", "k", ">a", "z", "a", ""}),
            (Lines{";casa", "k 100 50 230", "a 145 80 230", "z 145", "a 145 50 230", ""}));
}

// "¨" puts the percentage back to 100 but leaves the word's state alone, so the last "a" still
// gets the third target.
TEST_F(TimingTest, DiaeresisMarkTimesAtFullLength) {
  EXPECT_EQ(Build({";555|casa", "k", ">a", "¨z", "a", ""}),
            (Lines{";casa", "k 100 50 230", "a 145 80 230", "z 100", "a 100 50 230", ""}));
  // Both marks: the stress mark wins.
  EXPECT_EQ(Build({";555|ca", "k", ">¨a", ""}), (Lines{";ca", "k 100 50 230", "a 145 80 230", ""}));
}

TEST_F(TimingTest, LongWordsAreShortenedBeforeTheirStress) {
  // The length compared is that of the rewritten marker, which includes its ";". Nine letters
  // count as 10, above 9, and give 90 percent; thirteen count as 14, above 13, and give 80.
  const std::pair<size_t, std::string> cases[] = {{8, "100"}, {9, "90"}, {12, "90"}, {13, "80"}};
  for (const auto& [letters, before] : cases) {
    const std::string word(letters, 'k');
    EXPECT_EQ(Build({";555|" + word, "k", "k", ">a", "k", "k", ""}),
              (Lines{";" + word, "k " + before + " 50 230", "k " + before, "a 145 80 230", "k 145",
                     "k 145 50 230", ""}))
        << letters;
  }
}

TEST_F(TimingTest, PauseForms) {
  // "_ x" holds no number and falls back to 100. Whatever its form, each pause is written with the
  // symbol "_".
  EXPECT_EQ(Build({";555|", "_", "_ 80", "_,", "__", "_ x", ""}),
            (Lines{";", "_ 100 50 230", "_ 80", "_ 250", "_ 300", "_ 100", ""}));
  EXPECT_EQ(Build({";555|", "_", "_ 80", ""}, 0.5), (Lines{";", "_ 50 50 230", "_ 40", ""}));
}

// 145 at factor 0.5 is 72.5, which is cut to 72, not rounded.
TEST_F(TimingTest, FactorsScaleDurationsAndPitch) {
  EXPECT_EQ(Build({";555|casa", "k", ">a", "z", "a", ""}, 0.5, 2.0),
            (Lines{";casa", "k 50 50 460", "a 72 80 460", "z 72", "a 72 50 460", ""}));
}

TEST_F(TimingTest, UnstressedWordGetsOnePitchTarget) {
  EXPECT_EQ(Build({";555|de", "d", "e", ""}), (Lines{";de", "d 100 50 230", "e 100", ""}));
}

// A target that is left out still moves the state on, so the stressed "a" uses the second digit
// even though the first gave nothing.
TEST_F(TimingTest, CodeDigitsWithoutLevelGiveNoTarget) {
  EXPECT_EQ(Build({";055|casa", "k", ">a", "z", "a", ""}),
            (Lines{";casa", "k 100", "a 145 80 230", "z 145", "a 145 50 230", ""}));
  EXPECT_EQ(Build({";5x0|casa", "k", ">a", "a", ""}),
            (Lines{";casa", "k 100 50 230", "a 145", "a 145", ""}));
}

TEST_F(TimingTest, DurationTableIsSearchedWithCase) {
  EXPECT_EQ(PhonemeDuration("A", prosody_), 70);
  EXPECT_EQ(PhonemeDuration("a", prosody_), 100);
  EXPECT_EQ(PhonemeDuration("_,", prosody_), 250);
  EXPECT_EQ(PhonemeDuration("xyz", prosody_), 100);
}

// The glide is tried first and needs "k-y" in the voice; without that diphone the filler is a
// pause.
TEST_F(TimingTest, MissingDiphoneGetsAGlideOrAPause) {
  LoadDiphones({"k-a"});
  EXPECT_EQ(Build({";555|ca", "k", "a", ""}), (Lines{";ca", "k 100 50 230", "y 50", "a 100", ""}));
  LoadDiphones({"k-a", "k-y"});
  EXPECT_EQ(Build({";555|ca", "k", "a", ""}), (Lines{";ca", "k 100 50 230", "_ 50", "a 100", ""}));
}

// For "r2" the order is reversed: the pause wins while "r2-_" exists, and the glide is used only
// when it does not.
TEST_F(TimingTest, FinalRPrefersAPause) {
  LoadDiphones({"r2-t"});
  EXPECT_EQ(Build({";555|rt", "r2", "t", ""}),
            (Lines{";rt", "r2 100 50 230", "_ 50", "t 100", ""}));
  LoadDiphones({"r2-t", "r2-_"});
  EXPECT_EQ(Build({";555|rt", "r2", "t", ""}),
            (Lines{";rt", "r2 100 50 230", "y 50", "t 100", ""}));
}

// "_," is registered as "_", which stays current until an empty line clears it. The marker after
// it therefore checks "_-_" a second time and gets its own filler.
TEST_F(TimingTest, AfterAPauseTheNextMarkerIsChecked) {
  LoadDiphones({"_-_", "_-y"});
  EXPECT_EQ(Build({"_,", ";555|a", "a", ""}),
            (Lines{"_ 50", "_ 250 50 230", "_ 50", ";a", "a 100 50 230", ""}));
  // After a word's empty line there is no check.
  EXPECT_EQ(Build({";555|a", "a", "", ";555|b", "b", ""}),
            (Lines{";a", "a 100 50 230", "", ";b", "b 100 50 230", ""}));
}

TEST_F(TimingTest, CurrentPhonemeLastsFromOneCallToTheNext) {
  LoadDiphones({"_-k", "_-y", "k-a", "k-y"});
  EXPECT_EQ(Build({"k"}), (Lines{"_ 50", "k 100 50 230"}));
  EXPECT_EQ(timing_.current_phoneme(), "k");
  // The next call starts from "_" again but still holds "k" as its phoneme.
  EXPECT_EQ(Build({";555|a"}), (Lines{"_ 50", ";a"}));
  // The new phoneme replaces the held one before the check, so the pair looked up is "_-a", which
  // exists.
  EXPECT_EQ(Build({"a"}), (Lines{"a 100 50 230"}));
  EXPECT_EQ(Build({"k", ""}), (Lines{"_ 50", "k 100 50 230", ""}));
  EXPECT_EQ(Build({";555|a"}), (Lines{";a"}));
}

TEST_F(TimingTest, ThePhrasesLastSyllableIsLengthenedBeforeAPause) {
  // Its vowel by 140 %, its onset and coda by 120 %; the first syllable and
  // a word that no pause follows keep their durations.
  struct Case {
    Lines in, out;
  };
  const Case cases[] = {
      // casa, before a comma: "z a" of the last syllable.
      {{";555|casa", "k", ">a", "z", "a", "", ";055|,", "_,"},
       {";casa", "k 100 50 230", "a 145 80 230", "z 174", "a 203 50 230", "", ";,", "_ 250"}},
      // The stressed last syllable, with a coda: "k a r2", 145 % times the
      // lengthening.
      {{";555|acar", "a", "k", ">a", "r2", "", ";055|.", "__"},
       {";acar", "a 100 50 230", "k 120", "a 203 80 230", "r2 174 50 230", "", ";.", "_ 300"}},
      // An onset of two consonants; the marks of the line before the vowel
      // are passed over.
      {{";555|zebra", "z", ">e", "b", "r", "¨", "a", "", ";055|", "_ 80"},
       {";zebra", "z 100 50 230", "e 145 80 230", "b 174", "r 174", "a 140 50 230", "", ";",
        "_ 80"}},
      // An r after a vowel is no cluster: only the consonant before the vowel.
      {{";555|arta", "a", "r", "t", "a", "_"},
       {";arta", "a 100 50 230", "r 100", "t 120", "a 140", "_ 100"}},
      // No pause: nothing is the end of a phrase.
      {{";555|casa", "k", ">a", "z", "a", "", ";555|de", "d", "e", ""},
       {";casa", "k 100 50 230", "a 145 80 230", "z 145", "a 145 50 230", "", ";de", "d 100 50 230",
        "e 100", ""}},
      // Only the word before the pause; a pause after a pause lengthens nothing.
      {{";555|de", "d", "e", "", ";555|da", "d", "a", "", "_,", "__"},
       {";de", "d 100 50 230", "e 100", "", ";da", "d 120 50 230", "a 140", "", "_ 250", "_ 300"}},
      // A word of consonants only has no syllable to lengthen.
      {{";555|tk", "t", "k", "_"}, {";tk", "t 100 50 230", "k 100", "_ 100"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Build(c.in), c.out) << c.in.front();
}

TEST_F(TimingTest, PhraseFinalLengtheningScalesWithTheFactor) {
  // trunc(100 x 145 x 0.5 x 140 / 100) div 100 = 101.
  EXPECT_EQ(Build({";555|ca", "k", ">a", "", ";055|", "_"}, 0.5),
            (Lines{";ca", "k 60 50 230", "a 101 80 230", "", ";", "_ 50"}));
}

// The lone mark's 145 percent and its stress state carry over to the "a" after it.
TEST_F(TimingTest, LineOfMarksAloneWritesNothing) {
  EXPECT_EQ(Build({";555|ya", ">", "a", ""}), (Lines{";ya", "a 145 80 230", ""}));
}

TEST_F(TimingTest, DiphoneListLineForms) {
  PhonemeTiming timing;
  ASSERT_TRUE(timing.LoadDiphoneList(Write("d.dfn",
                                           "; comment\n"
                                           "! bang\n"
                                           "* star\n"
                                           "   \n"
                                           "a b 1234 56\n"
                                           "  K-A  \n"
                                           "_\ty 10\n"
                                           "r2 @ 5\n"
                                           "x1y z\n"
                                           "ab\n")));
  // Six lines name diphones. "x1y z" gives "x-y" because "2" is the only digit allowed in a name,
  // and "ab" has no second name, so it gives "ab-".
  EXPECT_EQ(timing.diphone_count(), 6u);
  for (const char* name : {"a-b", "A-B", "k-a", "_-y", "r2-@", "x-y", "ab-"}) {
    EXPECT_TRUE(timing.HasDiphone(name)) << name;
  }
  for (const char* name : {"b-a", "x1y-z", "a-b 1234", "", "k"}) {
    EXPECT_FALSE(timing.HasDiphone(name)) << name;
  }
  // The old list is cleared before the file is read, so a failed load leaves no diphones behind.
  EXPECT_FALSE(timing.LoadDiphoneList(folder_ / "none.dfn"));
  EXPECT_EQ(timing.diphone_count(), 0u);
  EXPECT_FALSE(timing.HasDiphone("a-b"));
}

TEST_F(TimingTest, ReleasedListHasNoDiphones) {
  EXPECT_TRUE(timing_.HasDiphone("k-a"));
  timing_.ReleaseDiphoneList();
  EXPECT_FALSE(timing_.HasDiphone("k-a"));
}

}  // namespace
}  // namespace zb::tts
