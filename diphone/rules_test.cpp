#include "diphone/rules.h"

#include <gtest/gtest.h>

#include "tests/odd_files.h"
#include "tests/temp_folder.h"

namespace zb::diphone {
namespace {

using zb::testing::TempFolder;

TEST(ParseDiphoneRule, FieldsDelimitersAndLimits) {
  struct Case {
    const char* line;
    const char* left;
    const char* centre;
    const char* right;
    const char* output;
  };
  const Case cases[] = {
      {"#(S)#=z", "#", "S", "#", "z"},
      {"ABCDEFG(A)=x", "ABCDE", "A", "", "x"},
      {"(ABCDEFG)=x", "", "ABCDE", "", "x"},
      {"(A)BCDEFG=x", "", "A", "BCDEF", "x"},
      {"(A)=123456789012345", "", "A", "", "12345678901"},
      {"(A)=ka/a|what follows the bar", "", "A", "", "ka/a"},
      {"(A)=x=y", "", "A", "", "x=y"},
      // A missing delimiter: the part before it runs to the end of the line.
      {"ABC", "ABC", "", "", ""},
      {"X(AB", "X", "AB", "", ""},
      {"(A)BC", "", "A", "BC", ""},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    const DiphoneRule rule = ParseDiphoneRule(c.line);
    EXPECT_EQ(rule.left, c.left) << c.line;
    EXPECT_EQ(rule.centre, c.centre) << c.line;
    EXPECT_EQ(rule.right, c.right) << c.line;
    EXPECT_EQ(rule.output, c.output) << c.line;
  }
}

TEST(DiphoneRuleTable, IgnoresEmptyCentresAndKeysOutside32To95) {
  DiphoneRuleTable table;
  for (const char* line : {"", "ABC", "()=x", "(a)=x", "(`)=x", "(\x7F)=x", "(\xC1)=x", "( )=blank",
                           "(_)=under", "(A)=a"}) {
    table.AddLine(line);
  }
  EXPECT_EQ(table.size(), 3u);
  ASSERT_EQ(table.List(' ').size(), 1u);
  EXPECT_EQ(table.List(' ')[0].output, "blank");
  ASSERT_EQ(table.List('_').size(), 1u);
  ASSERT_EQ(table.List('A').size(), 1u);
  EXPECT_TRUE(table.List('a').empty());
}

TEST(DiphoneRuleTable, InterruptedKeyGroupJoinsTheOtherKeysList) {
  DiphoneRuleTable table;
  for (const char* line : {"(A)X=ax", "(B)=b", "(A)=a2", "(B)Z=bz", "(C)=c"}) table.AddLine(line);
  ASSERT_EQ(table.List('A').size(), 1u);
  ASSERT_EQ(table.List('B').size(), 3u);
  EXPECT_EQ(table.List('B')[1].output, "a2");
  EXPECT_EQ(table.List('B')[2].output, "bz");
  EXPECT_EQ(table.List('C').size(), 1u);

  std::string result;
  TranslateWord(table, "ab", result);
  EXPECT_EQ(result, "[ /_A/b]");  // the second A rule never applies
}

TEST(DiphoneRuleTable, LoadReadsLinesAndFailsOnlyWhenUnopened) {
  TempFolder folder;
  DiphoneRuleTable table;
  table.AddLine("(Z)=z");
  EXPECT_FALSE(table.Load(folder.path() / "missing.rgr"));
  EXPECT_EQ(table.size(), 0u);

  const auto file = folder.Write("regras.rgr", "(A)=a\r\n\r\n(B)=b\nnot a rule\n(C)=c");
  EXPECT_TRUE(table.Load(file));
  EXPECT_EQ(table.size(), 3u);
  ASSERT_EQ(table.List('A').size(), 1u);
  EXPECT_EQ(table.List('A')[0].output, "a");  // the CR belongs to the line end
  EXPECT_EQ(table.List('C')[0].output, "c");  // a last line without line end

  EXPECT_TRUE(table.Load(folder.Write("empty.rgr", "")));
  EXPECT_EQ(table.size(), 0u);
}

TEST(DiphoneRuleTable, FilesThatAreNotRegularOrCannotBeReadLoadNoRules) {
  TempFolder folder;
  zb::testing::HangGuard guard;
  for (const auto& odd : zb::testing::MakeOddFiles(folder, "regras.rgr")) {
    DiphoneRuleTable table;
    ASSERT_TRUE(table.Load(folder.Write("good.rgr", "(A)=a\n")));
    EXPECT_FALSE(table.Load(odd.path)) << odd.what;
    EXPECT_EQ(table.size(), 0u) << odd.what;
  }
}

bool Matches(const char* line, const char* word, size_t pos) {
  return MatchDiphoneRule(ParseDiphoneRule(line), word, pos);
}

TEST(MatchDiphoneRule, CentreLiteralsAndContextClasses) {
  struct Case {
    const char* line;
    const char* word;
    size_t pos;
    bool matches;
  };
  const Case cases[] = {
      // The centre and literal letters.
      {"(CH)=x", "chave", 0, true},
      {"(CH)=x", "c", 0, false},  // runs past the word
      {"(CH)=x", "cx", 0, false},
      {"(A)=x", "cAsa", 1, true},  // a stress-marked letter
      {"N(H)=x", "nh", 1, true},
      {"N(H)=x", "lh", 1, false},
      {"N(H)=x", "h", 0, false},  // a literal fails outside the word
      {"(Q)U=x", "qu", 0, true},
      {"(Q)U=x", "q", 0, false},
      {"(Q)u=x", "qu", 0, false},  // pattern letters are upper case
      {"('A)=x", "'a", 0, true},   // accent marks as themselves
      // Left context classes.
      {"#(S)=z", "casa", 2, true},
      {"#(S)=z", "cassa", 3, false},
      {"#(S)=z", "s", 0, false},      // fails before the word
      {"#(S)=z", "a'sa", 2, true},    // accent marks belong to the run
      {"C#(S)=z", "caasa", 3, true},  // the run is taken whole
      {"%(R)=x", "rato", 0, true},
      {"%(R)=x", "caro", 2, false},
      {"](N)=x", "ano", 1, true},
      {"](N)=x", "eno", 1, false},
      {"](N)=x", "a~no", 2, true},
      {"X](N)=x", "xa~n", 3, true},  // a mark and its vowel: left by 2
      {"_(S)=x", "s", 0, true},      // before the word
      {"_(S)=x", "as", 1, true},
      {"_(S)=x", "bs", 1, false},
      {"_(S)=x", "e^s", 2, true},
      {"B_(S)=x", "bas", 2, true},
      {"B_(S)=x", "s", 0, false},  // "_" leaves the cursor before the word
      {"|(S)=x", "ns", 1, true},
      {"|(S)=x", "rs", 1, true},
      {"|(S)=x", "ls", 1, false},
      // Right context classes.
      {"(S)#=z", "sa", 0, true},
      {"(S)#=z", "as", 1, false},    // fails after the word
      {"(S)#N=z", "saan", 0, true},  // the run is taken whole
      {"(S)#N=z", "sa'n", 0, true},
      {"(L)%=x", "sol", 2, true},
      {"(L)%=x", "sola", 2, false},
      {"(A)&=x", "al", 0, true},
      {"(A)&=x", "az", 0, true},
      {"(A)&=x", "ap", 0, false},
      {"(A)&O=x", "alo", 0, true},  // right by 1
      {"(E)*=x", "et", 0, true},
      {"(E)*=x", "er", 0, false},
      {"(E)*=x", "el", 0, false},
      {"(E)*=x", "ea", 0, false},
      {"(E)*=x", "e", 0, false},
      {"(E)*T=x", "et", 0, true},  // the cursor does not move
      {"(C)+=s", "ce", 0, true},
      {"(C)+=s", "ci", 0, true},
      {"(C)+=s", "ca", 0, false},
      {"(G)+N=x", "ge'n", 0, true},  // a mark after the vowel: right by 2
      {"(G)+N=x", "gen", 0, true},
      {"(M)[=x", "m", 0, true},  // after the word
      {"(M)[=x", "mp", 0, true},
      {"(M)[=x", "mh", 0, false},
      {"(M)[=x", "ma", 0, false},
      {"(M)[P=x", "mp", 0, true},  // the cursor does not move
      {"(A)\\=x", "a", 0, true},
      {"(E)\\%=x", "es", 0, true},  // past the s
      {"(E)\\%=x", "e", 0, true},
      {"(E)\\%=x", "esa", 0, false},
      {"(A)%=x", "a", 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Matches(c.line, c.word, c.pos), c.matches) << c.line << " " << c.word;
  }
}

TEST(TranslateWord, DefaultsRulesAndTheStressMark) {
  DiphoneRuleTable table;
  EXPECT_EQ(
      [&] {
        std::string r;
        TranslateWord(table, "cAsa", r);
        return r;
      }(),
      "[ /_C/ /_A/ /_S/ /_A]");

  for (const char* line : {"(CH)=x", "(C)+=s", "(C)=k", "(A)=a", "#(S)#=z", "(S)=s", "(O)=wo/o",
                           "(H)=", "(V)=v", "(E)=e"}) {
    table.AddLine(line);
  }
  struct Case {
    const char* word;
    const char* group;
  };
  const Case cases[] = {
      {"cAsa", "[k/A/z/a]"},    {"chAve", "[x/A/v/e]"},  // a centre of two letters moves on by two
      {"cEsO", "[s/E/z/wO/o]"},  // the first vowel of the output takes the mark
      {"ha", "[/a]"},            // an empty output still gets its slash
      {"d", "[ /_D]"},
  };
  for (const Case& c : cases) {
    std::string result;
    TranslateWord(table, c.word, result);
    EXPECT_EQ(result, c.group) << c.word;
  }
}

}  // namespace
}  // namespace zb::diphone
