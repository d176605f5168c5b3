/*
 * Checks transcription from the bottom up: parsing of rule lines, context matching, the phonemes
 * and stress mark of single words, whole token lists, and the linking of word ends. The fixture
 * writes rules and exceptions to files and loads them through PronunciationData, while the rule
 * tests fill a RuleTable directly. Text is written here in UTF-8 and converted to CP1252 for the
 * code under test, where one letter is one byte and positions count from 1. The first rule that
 * matches wins, so the order of the lines in the test voice is part of what is tested.
 */
#include "tts/transcribe.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/text.h"
#include "tts/stress.h"
#include "tts/voice_fixture.h"

namespace zb::tts {
namespace {

using Lines = std::vector<std::string>;

// The rules of a small test voice.
constexpr const char* kRules =
    "; a comment line (X)=zz|\n"
    "%(A)Z=¨a|\n"
    "(A)=a|\n"
    "(B)=b|\n"
    "(C)=k|\n"
    "(D)=d|\n"
    "(E)=e|\n"
    "(É)=E|\n"
    "(H)=|\n"
    "(I)=i|\n"
    "(L)=l|\n"
    "(M)=m|\n"
    "(N)=n|\n"
    "(ÃO)=a&w|\n"
    "(O)=o|\n"
    "(P)=p|\n"
    "(QU)=k|\n"
    "(R)%=r2|\n"
    "(R)=r|\n"
    "(S)%=s2|\n"
    "(S)=s|\n"
    "(T)=t|\n"
    "(U)=u|\n"
    "(X)=k&s|\n"
    "(Z)=z|\n"
    "(Y)=&y|\n";

class TranscribeTest : public VoiceFixture {
 protected:
  // Each call replaces the rules and exceptions held before, so a test can choose its own small
  // voice. The load is asserted because a missing file would otherwise show up only as missing
  // phonemes.
  void LoadVoice(const std::string& rules = kRules, const std::string& exceptions = "") {
    ASSERT_TRUE(data_.LoadPronunciationData(Write("v.nrl", rules), Write("v.exc", exceptions)));
  }

  // The phoneme lines of items given in UTF-8, back in UTF-8.
  Lines Transcribe(const Lines& utf8_items) {
    CodedTokenList items;
    for (const auto& item : utf8_items) items.push_back(Utf8ToCp1252(item));
    Lines out;
    for (const auto& line : TranscribeTokens(items, data_)) out.push_back(Cp1252ToUtf8(line));
    return out;
  }

  // Calls the word stage alone with a given stress position, without the marker, the exception
  // lookup, the closing "__" or the linking. The word must be in upper case: rules are looked up
  // by the upper-cased letter, and only a-z are raised during matching.
  Lines Word(const std::string& utf8_word, int stress_pos) {
    Lines lines;
    TranscribeWord(Utf8ToCp1252(utf8_word), stress_pos, data_.rules(), lines);
    for (auto& line : lines) line = Cp1252ToUtf8(line);
    return lines;
  }

  PronunciationData data_;
};

// A line is cut at "(", then ")", then "=", then "|", each searched for after the one before.
// Missing later separators leave the remaining fields empty instead of rejecting the line.
TEST(RuleLineTest, FieldsOfARuleLine) {
  struct Case {
    const char* line;
    const char* left;
    const char* centre;
    const char* right;
    const char* output;
  };
  // In the second case each field is over its limit and is cut to 5, 5, 5 and 20 characters.
  // Spaces are kept as part of a field. In "(=)==|" the first "=" is the centre, the second the
  // separator and the third the output.
  const Case cases[] = {
      {"#(AB)C=x|y", "#", "AB", "C", "x"},
      {"abcdefg(HIJKLMN)OPQRSTU=vwxyz0123456789ABCDEFGH", "abcde", "HIJKL", "OPQRS",
       "vwxyz0123456789ABCDE"},
      {"(A", "", "A", "", ""},
      {"(A)BC", "", "A", "BC", ""},
      {" (A) = a |", " ", "A", " ", " a "},
      {"(=)==|", "", "=", "", "="},
  };
  for (const Case& c : cases) {
    RuleTable table;
    table.AddRuleLine(c.line);
    ASSERT_EQ(table.size(), 1u) << c.line;
    const Rule& rule = table.RulesFor(c.centre[0]).front();
    EXPECT_EQ(rule.left, c.left) << c.line;
    EXPECT_EQ(rule.centre, c.centre) << c.line;
    EXPECT_EQ(rule.right, c.right) << c.line;
    EXPECT_EQ(rule.output, c.output) << c.line;
  }
}

// The first two lines have no "(", and the last two have nothing between the brackets.
TEST(RuleLineTest, LinesWithoutCentreAddNoRule) {
  RuleTable table;
  for (const char* line : {"", "ABC=x|", "()=x|", "A()B=c|"}) table.AddRuleLine(line);
  EXPECT_EQ(table.size(), 0u);
}

// Left contexts are read from the centre outwards: "X](L)" at the second A of "SALA" accepts the A
// before the L, then fails on S against X. On the right, "*" and "[" test a letter without passing
// it, which is why "*T" and "[T" both match the single T of "BT".
TEST(RuleLineTest, ContextClasses) {
  struct Case {
    const char* rule;
    const char* word;
    size_t p;
    bool matches;
  };
  const Case cases[] = {
      // centre
      {"(BC)=x", "ABC", 2, true},
      {"(BC)=x", "AB", 2, false},
      {"(B)C=x", "bc", 1, true},
      // left: vowel, start of word, open vowel, start or vowel, n r s, letter
      {"#(B)=x", "ABA", 2, true},
      {"#(B)=x", "CBA", 2, false},
      {"#(B)=x", "BA", 1, false},
      {"%(B)=x", "BA", 1, true},
      {"%(B)=x", "AB", 2, false},
      {"%A(B)=x", "AB", 2, true},
      {"%A(B)=x", "CAB", 3, false},
      {"](L)=x", "SALA", 3, true},
      {"](L)=x", "SÔLA", 3, true},
      {"](L)=x", "sala", 3, true},
      {"](L)=x", "SILA", 3, false},
      {"](L)=x", "LA", 1, false},
      {"X](L)=x", "XAL", 3, true},
      {"X](L)=x", "SALA", 3, false},
      {"_(B)=x", "BA", 1, true},
      {"_(B)=x", "ABA", 2, true},
      {"_(B)=x", "CBA", 2, false},
      {"_A(B)=x", "AB", 2, true},
      {"|(T)=x", "NT", 2, true},
      {"|(T)=x", "st", 2, true},
      {"|(T)=x", "AT", 2, false},
      {"Q(B)=x", "QB", 2, true},
      {"Q(B)=x", "AB", 2, false},
      // right: vowel, end of word, l m n r z, consonant but l r, e i,
      // end or consonant but h, optional s, letter
      {"(B)#=x", "BA", 1, true},
      {"(B)#=x", "BC", 1, false},
      {"(B)#=x", "B", 1, false},
      {"(B)%=x", "B", 1, true},
      {"(B)%=x", "BA", 1, false},
      {"(B)&=x", "BL", 1, true},
      {"(B)&=x", "BZ", 1, true},
      {"(B)&=x", "BA", 1, false},
      {"(B)*=x", "BT", 1, true},
      {"(B)*T=x", "BT", 1, true},
      {"(B)*=x", "BL", 1, false},
      {"(B)*=x", "BR", 1, false},
      {"(B)*=x", "B", 1, false},
      {"(B)+=x", "BE", 1, true},
      {"(B)+=x", "BÍ", 1, true},
      {"(B)+=x", "BA", 1, false},
      {"(B)[=x", "B", 1, true},
      {"(B)[=x", "BT", 1, true},
      {"(B)[T=x", "BT", 1, true},
      {"(B)[=x", "BH", 1, false},
      {"(B)[=x", "BA", 1, false},
      {"(B)\\A=x", "BSA", 1, true},
      {"(B)\\A=x", "BA", 1, true},
      {"(B)\\%=x", "BS", 1, true},
      {"(B)\\=x", "B", 1, true},
      {"(B)C=x", "BC", 1, true},
      {"(B)C=x", "BD", 1, false},
      {"(B)C=x", "B", 1, false},
  };
  for (const Case& c : cases) {
    // Conversion keeps p correct: in "SÔLA" the L is letter 3, but in UTF-8 it would be byte 4.
    const std::string line = Utf8ToCp1252(c.rule);
    RuleTable table;
    table.AddRuleLine(line);
    // The table is indexed by the first character of the centre, taken here from just after the
    // bracket.
    const auto& rules = table.RulesFor(line[line.find('(') + 1]);
    ASSERT_EQ(rules.size(), 1u) << c.rule;
    const Rule& rule = rules.front();
    EXPECT_EQ(RuleMatches(rule, Utf8ToCp1252(c.word), c.p), c.matches)
        << c.rule << " at " << c.p << " of " << c.word;
  }
}

TEST_F(TranscribeTest, AbcaIsStressedOnItsFirstLetter) {
  LoadVoice("(A)=a|\n(B)=b|\n(C)=k|\n");
  EXPECT_EQ(FindStressedLetter("ABCA"), 1);
  // The marker keeps the token as given, while the word is raised to upper case before the rules
  // read it.
  EXPECT_EQ(Transcribe({"555|abca"}), (Lines{";555|abca", ">a", "b", "k", "a", "", "__"}));
}

// "&" ends a line at once, and the end of a nonempty output ends another. The output "a&"
// therefore writes "a" and an empty line, and the word's own closing empty line follows.
TEST_F(TranscribeTest, AmpersandSeparatesPhonemes) {
  LoadVoice("(X)=k&s|\n(A)=a&|\n");
  EXPECT_EQ(Word("X", 0), (Lines{"k", "s", ""}));
  EXPECT_EQ(Word("A", 0), (Lines{"a", "", ""}));
}

TEST_F(TranscribeTest, StressMarkGoesToTheFirstPhonemeAtOrAfterTheStressedLetter) {
  LoadVoice();
  // The mark is written with the first output character whose rule starts at or after the stressed
  // letter. C is at position 1, before the stress at 2, so the mark waits for the A.
  EXPECT_EQ(Word("CASA", 2), (Lines{"k", ">a", "s", "a", ""}));
  // H writes nothing, so its stress passes to the next rule that writes.
  EXPECT_EQ(Word("HA", 1), (Lines{">a", ""}));
  // QU is read by one rule that starts before the stressed U.
  EXPECT_EQ(Word("QUA", 2), (Lines{"k", ">a", ""}));
  // An output that begins with "&" leaves the mark alone on its line.
  EXPECT_EQ(Word("YA", 1), (Lines{">", "y", "a", ""}));
  // Below 1 means no mark; letters without a rule are dropped.
  EXPECT_EQ(Word("CA", 0), (Lines{"k", "a", ""}));
  // W has no rule and is skipped without a line, and the negative position gives no mark just as 0
  // does.
  EXPECT_EQ(Word("CWA", -3), (Lines{"k", "a", ""}));
  EXPECT_EQ(Word("", 1), (Lines{""}));
}

// Every letter here is at or after the stress position, so only the flag cleared on writing keeps
// the mark from being repeated. The 301 lines are 300 phonemes and the closing empty line.
TEST_F(TranscribeTest, OneMarkPerWordEvenInVeryLongWords) {
  LoadVoice();
  const Lines lines = Word(std::string(300, 'A'), 1);
  ASSERT_EQ(lines.size(), 301u);
  EXPECT_EQ(lines[0], ">a");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), ">a"), 1);
}

TEST_F(TranscribeTest, TokensBecomeMarkersPausesAndWords) {
  LoadVoice();
  // Only words and the phrase boundary end in an empty line; punctuation adds just its pause. The
  // blank token leaves its marker and nothing else.
  EXPECT_EQ(Transcribe({"555|", "522|casa", "555|,", "555| ", "471|de", "555|!", "555|."}),
            (Lines{";555|", "__", "",       ";522|casa", "k",      ">a",      "s",
                   "a",     "",   ";555|,", "_,",        ";555| ", ";471|de", "d",
                   "e",     "",   ";555|!", "_!",        ";555|.", "_.",      "__"}));
}

TEST_F(TranscribeTest, PauseLinesOfPunctuation) {
  LoadVoice();
  const std::pair<const char*, const char*> cases[] = {
      {"!", "_!"}, {"(", "_("}, {")", "_)"}, {",", "_,"},
      {".", "_."}, {":", "_:"}, {";", "_;"}, {"?", "_?"},
  };
  for (const auto& [mark, pause] : cases) {
    const std::string item = std::string("555|") + mark;
    EXPECT_EQ(Transcribe({item}), (Lines{";" + item, pause, "__"})) << mark;
  }
}

// An unstressed word is transcribed with stress position 0, so no mark is written. "para" shows
// the contrast, with its mark on the first A.
TEST_F(TranscribeTest, ShortWordsHaveNoStressMark) {
  LoadVoice();
  const std::pair<const char*, Lines> cases[] = {
      {"555|de", {";555|de", "d", "e", "", "__"}},
      {"555|por", {";555|por", "p", "o", "r2", "", "__"}},
      {"555|não", {";555|não", "n", "a", "w", "", "__"}},
      {"555|para", {";555|para", "p", ">a", "r", "a", "", "__"}},
  };
  for (const auto& [item, lines] : cases) EXPECT_EQ(Transcribe({item}), lines) << item;
}

// The lookup comes before the search for the stress, so the stress is found in the replaced word.
// The returned S is then last in the word and is read by the rule with "%", giving "s2".
TEST_F(TranscribeTest, ExceptionsReplaceWordsBeforeStress) {
  LoadVoice(kRules, "tato=TATÉ\n");
  // TATÉ is stressed on its accent; the S peeled for the lookup comes back.
  EXPECT_EQ(Transcribe({"555|tatos"}), (Lines{";555|tatos", "t", "a", "t", ">E", "s2", "", "__"}));
}

// Linking looks two lines above a marker, past the empty line, for the last phoneme. "¨a" counts
// as a vowel because that mark is skipped, but ">e" does not. With a comma between the words, the
// line two above "azul" is the comma's own marker, so "r2" stays.
TEST_F(TranscribeTest, FinalRAndSLinkToAFollowingVowel) {
  LoadVoice();
  const std::pair<Lines, Lines> cases[] = {
      {{"555|mar", "555|azul"},
       {";555|mar", "m", ">a", "r", "", ";555|azul", "¨a", "z", ">u", "l", "", "__"}},
      {{"555|mar", "555|barco"},
       {";555|mar", "m", ">a", "r2", "", ";555|barco", "b", ">a", "r", "k", "o", "", "__"}},
      {{"555|mar", "555|,", "555|azul"},
       {";555|mar", "m", ">a", "r2", "", ";555|,", "_,", ";555|azul", "¨a", "z", ">u", "l", "",
        "__"}},
      {{"555|mas", "555|o"}, {";555|mas", "m", ">a", "z", "", ";555|o", "o", "", "__"}},
      {{"555|mas", "555|ele"},
       {";555|mas", "m", ">a", "s2", "", ";555|ele", ">e", "l", "e", "", "__"}},
  };
  for (const auto& [items, expected] : cases) {
    // The phrase boundary in front makes the first word start at line 3.
    Lines with_boundary = {"555|"};
    with_boundary.insert(with_boundary.end(), items.begin(), items.end());
    Lines want = {";555|", "__", ""};
    want.insert(want.end(), expected.begin(), expected.end());
    EXPECT_EQ(Transcribe(with_boundary), want) << items[1];
  }
}

// Hand-written lines test the linking without any rules. The marker at index 8 is followed by
// ">a", so index 6 stays; the one at index 15 is followed by "o", so "s2" at index 13 changes.
TEST(WordLinkingTest, StressedOrConsonantStartDoesNotLink) {
  Lines lines = {";555|", "__", "",         ";555|mar", "m", ">a",     "r2", "", ";555|alto", ">a",
                 "l",     "",   ";555|mas", "s2",       "",  ";555|o", "o",  "", "__"};
  ApplyWordLinking(lines);
  EXPECT_EQ(lines[6], "r2");  // before a stressed vowel
  EXPECT_EQ(lines[13], "z");  // before "o"
}

TEST_F(TranscribeTest, LoadingNeedsBothFiles) {
  PronunciationData data;
  EXPECT_FALSE(data.LoadPronunciationData(folder_ / "none.nrl", Write("v.exc", "")));
  // Both loads are attempted whatever the first one returns, and either failure makes the result
  // false.
  EXPECT_FALSE(data.LoadPronunciationData(Write("v.nrl", kRules), folder_ / "none.exc"));
  EXPECT_TRUE(data.LoadPronunciationData(Write("v.nrl", kRules), Write("v.exc", "A=B\n")));
  EXPECT_EQ(data.exceptions().size(), 1u);
  // A new load replaces the rules and the exceptions.
  EXPECT_TRUE(data.LoadPronunciationData(Write("w.nrl", "(A)=a|\n;(B)=b|\n"), Write("w.exc", "")));
  // The line starting with ";" is a comment, so only the rule for A counts.
  EXPECT_EQ(data.rules().size(), 1u);
  EXPECT_EQ(data.exceptions().size(), 0u);
  // Releasing empties the rule table only; the exception dictionary is not touched.
  data.ReleaseRuleTable();
  EXPECT_EQ(data.rules().size(), 0u);
}

}  // namespace
}  // namespace zb::tts
