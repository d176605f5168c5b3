/*
 * Checks whole translations against exact unit strings, starting with empty tables and going on to
 * letter rules, exceptions and context rules. The fixture writes both tables to a temporary folder
 * and loads them into a translator that is new for each test. The last test goes through the
 * process-wide translator instead, whose tables outlive the test. In the expected strings a unit
 * with a blank and underscore, such as " /_C", is the default output, and an upper-case letter
 * from a lower-case rule is the stressed one.
 */
#include "diphone/translate.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/temp_folder.h"

namespace zb::diphone {
namespace {

using zb::testing::TempFolder;

// One rule per letter with a lower-case output, so that the stress mark
// shows in the result.
std::string LetterRules() {
  std::string rules;
  // Gives 26 lines, from (A)=a to (Z)=z.
  for (char c = 'A'; c <= 'Z'; ++c) {
    rules += '(';
    rules += c;
    rules += ")=";
    rules += static_cast<char>(c - 'A' + 'a');
    rules += '\n';
  }
  return rules;
}

class TranslateTest : public ::testing::Test {
 protected:
  // Rules go first because LoadRules clears the exceptions. A second call overwrites the same two
  // files, so one test can swap its tables.
  void Load(const std::string& rules, const std::string& exceptions) {
    ASSERT_TRUE(translator_.LoadRules(folder_.Write("regras.rgr", rules)));
    ASSERT_TRUE(translator_.LoadExceptions(folder_.Write("portug.exc", exceptions)));
  }

  TempFolder folder_;
  RuleTranslator translator_;
};

TEST_F(TranslateTest, WithoutRulesEveryCharacterTakesItsDefault) {
  struct Case {
    const char* text;
    const char* units;
  };
  // Letters of a translated word default to upper case in one group, while a spelled word keeps
  // its lower case and gets a group per letter: "casa" gives one group, "bcd" three.
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {"casa", "[ /_C/ /_A/ /_S/ /_A]"},
      {"bcd", "[ /_b][ /_c][ /_d]"},
      {",", "[ /_,]"},
      {"C", "[ /_c]"},
      {"!", "[ /_!]"},
      {"\t", "[ /_\x01]"},
      {"\xB0", "[ /_\x01]"},
      {"\xE1gua", "[ /_A/ /_'/ /_G/ /_U/ /_A]"},  // água
      {"-", "[ /_-]"},
      {"casa, bcd", "[ /_C/ /_A/ /_S/ /_A][ /_,][ /_b][ /_c][ /_d]"},
  };
  for (const Case& c : cases) EXPECT_EQ(translator_.TranslateToUnits(c.text), c.units) << c.text;
}

TEST_F(TranslateTest, WithLetterRules) {
  Load(LetterRules(), "");
  struct Case {
    const char* text;
    const char* units;
  };
  const Case cases[] = {
      {"casa", "[c/A/s/a]"},
      {"CASA", "[c/A/s/a]"},
      {"\xE1gua", "[a/ /_'/g/u/a]"},      // accented: nothing marked
      {"d'\xE1gua", "[d/a/ /_'/g/u/a]"},  // the apostrophe after d goes
      {"rock'n'roll", "[r/o/c/k/ /_'/n/ /_'/r/o/l/l]"},
      {"why", "[u/h/I]"},  // read as uhi
      {"y", "[i]"},
      {"sol", "[s/O/l]"},
      {"al", "[a/l]"},
      {"bcd", "[ /_b][ /_c][ /_d]"},  // spelled even with rules
      {"S\xC3O", "[s/a/ /_~/o]"},     // SÃO
  };
  for (const Case& c : cases) EXPECT_EQ(translator_.TranslateToUnits(c.text), c.units) << c.text;
}

TEST_F(TranslateTest, ExceptionsReplaceWordsBeforeStressIsMarked) {
  Load(LetterRules(), "casa=kaza\nfim=\n");
  struct Case {
    const char* text;
    const char* units;
  };
  // An entry also serves its word with s or m added: "casas" finds casa=kaza, keeps its ending and
  // is translated as kazas. The stress still lands on the first a.
  const Case cases[] = {
      {"casa", "[k/A/z/a]"},
      {"casas", "[k/A/z/a/s]"},
      {"casam", "[k/A/z/a/m]"},
      {"o fim", "[o]"},  // an empty value leaves nothing of the word
  };
  for (const Case& c : cases) EXPECT_EQ(translator_.TranslateToUnits(c.text), c.units) << c.text;
}

TEST_F(TranslateTest, ContextRulesEndToEnd) {
  // In "casa" the c takes (C)=k and the s between vowels takes z, while the c of "cedo" takes
  // (C)+=s. The % rules apply at the end of a word: l gives u in "sol" but l in "cole", whose
  // final e gives i. No rule covers d, so it shows its default.
  Load("(C)+=s\n(C)=k\n(A)=a\n#(S)#=z\n(S)=s\n(E)%=i\n(E)=e\n(L)%=u\n(L)=l\n(O)=o\n", "");
  struct Case {
    const char* text;
    const char* units;
  };
  const Case cases[] = {
      {"casa", "[k/A/z/a]"},
      {"cedo", "[s/E/ /_D/o]"},
      {"sol", "[s/O/u]"},
      {"cole", "[k/O/l/i]"},
  };
  for (const Case& c : cases) EXPECT_EQ(translator_.TranslateToUnits(c.text), c.units) << c.text;
}

TEST_F(TranslateTest, InterruptedKeyGroup) {
  // Rules for one letter must stand together. Here (A)X does not fit "ab", and the B rule ends the
  // run of A rules, so (A)=a2 is not reached and a takes its default. In the second table the two
  // A rules are neighbours and a2 is found.
  Load("(A)X=ax\n(B)=b\n(A)=a2\n", "");
  EXPECT_EQ(translator_.TranslateToUnits("ab"), "[ /_A/b]");
  Load("(A)X=ax\n(A)=a2\n(B)=b\n", "");
  EXPECT_EQ(translator_.TranslateToUnits("ab"), "[a2/b]");
}

TEST_F(TranslateTest, LongTextIsNeverCut) {
  Load(LetterRules(), "");
  std::string text;
  for (int i = 0; i < 200; ++i) text += "casa ";
  // The 200 copies make 1000 characters; dropping the last one removes the final blank, so the
  // last word ends exactly where the text does. The result is 200 groups of 9 characters, 1800 in
  // all.
  const std::string units = translator_.TranslateToUnits(text.substr(0, 999));
  std::string expected;
  for (int i = 0; i < 200; ++i) expected += "[c/A/s/a]";
  EXPECT_EQ(units, expected);
}

TEST_F(TranslateTest, LoadingRulesEmptiesTheExceptions) {
  Load(LetterRules(), "casa=kaza\n");
  EXPECT_EQ(translator_.exceptions().size(), 1u);
  translator_.ReleaseRules();
  EXPECT_EQ(translator_.rules().size(), 0u);
  EXPECT_EQ(translator_.exceptions().size(), 1u);  // released rules keep them
  // The exception still turns casa into kaza, but with the rules gone its letters take their
  // defaults.
  EXPECT_EQ(translator_.TranslateToUnits("casa"), "[ /_K/ /_A/ /_Z/ /_A]");

  // LoadRules clears the exceptions before it tries the file, so even a failed load drops them and
  // casa is casa again.
  EXPECT_FALSE(translator_.LoadRules(folder_.path() / "missing.rgr"));
  EXPECT_EQ(translator_.exceptions().size(), 0u);
  EXPECT_EQ(translator_.TranslateToUnits("casa"), "[ /_C/ /_A/ /_S/ /_A]");
}

TEST(ProcessTranslator, LoadsTranslatesAndReleases) {
  // The shared translator keeps its tables after the test, so the closing steps also serve to
  // leave both empty.
  TempFolder folder;
  EXPECT_TRUE(LoadDiphoneRules(folder.Write("regras.rgr", "(A)=a\n")));
  EXPECT_TRUE(LoadDiphoneExceptions(folder.Write("portug.exc", "sim=ssim\n")));
  EXPECT_EQ(DiphoneTranslator().rules().size(), 1u);
  EXPECT_EQ(TranslateToUnits("sim"), "[ /_S/ /_S/ /_I/ /_M]");
  // Only A has a rule: both a's use it, the first one stressed, while c and s fall back to their
  // defaults.
  EXPECT_EQ(TranslateToUnits("casa"), "[ /_C/A/ /_S/a]");
  ReleaseDiphoneRules();
  EXPECT_EQ(TranslateToUnits("casa"), "[ /_C/ /_A/ /_S/ /_A]");
  EXPECT_FALSE(LoadDiphoneExceptions(folder.path() / "missing.exc"));
  EXPECT_EQ(DiphoneTranslator().exceptions().size(), 0u);
}

}  // namespace
}  // namespace zb::diphone
