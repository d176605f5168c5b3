/*
 * Runs ParsePhoLine over a table of good, empty and faulty lines, then checks the values of pitch
 * targets exactly. The table separates two sorts of fault: lines without a usable duration, and
 * lines that keep their duration but lose their targets.
 */
#include "phosynth/pho_line.h"

#include <gtest/gtest.h>

namespace zb::phosynth {
namespace {

using Kind = PhoLine::Kind;

// The symbol, duration and target count are compared only for kPhoneme, so the other rows just
// fill them with empty values.
struct LineCase {
  const char* line;
  Kind kind;
  const char* symbol;
  double ms;
  size_t targets;
  bool error;
};

class PhoLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(PhoLineTest, Parses) {
  const LineCase& c = GetParam();
  const PhoLine p = ParsePhoLine(c.line);
  EXPECT_EQ(p.kind, c.kind) << c.line;
  // The error flag is separate from the kind, since a kPhoneme may carry an error.
  EXPECT_EQ(!p.error.empty(), c.error) << c.line << ": " << p.error;
  if (c.kind == Kind::kPhoneme) {
    EXPECT_EQ(p.symbol, c.symbol);
    EXPECT_DOUBLE_EQ(p.milliseconds, c.ms);
    EXPECT_EQ(p.targets.size(), c.targets);
  }
}

// Among the rows, "a 1e12" is a proper number but exceeds kMaxPhonemeMs, and "_ 0" shows that a
// zero duration is allowed. A frequency of 0 is refused, while a position of 0 is fine.
INSTANTIATE_TEST_SUITE_P(
    Lines, PhoLineTest,
    testing::Values(LineCase{"a 100", Kind::kPhoneme, "a", 100, 0, false},
                    LineCase{"k 72 50 230\r\n", Kind::kPhoneme, "k", 72, 1, false},
                    LineCase{"a 145 0 120 100 140", Kind::kPhoneme, "a", 145, 2, false},
                    LineCase{"\tr2  12.5 ", Kind::kPhoneme, "r2", 12.5, 0, false},
                    LineCase{"a 100 ; a comment 50 3", Kind::kPhoneme, "a", 100, 0, false},
                    LineCase{"_ 0", Kind::kPhoneme, "_", 0, 0, false},
                    LineCase{"", Kind::kNothing, "", 0, 0, false},
                    LineCase{"   \r\n", Kind::kNothing, "", 0, 0, false},
                    LineCase{";casa", Kind::kNothing, "", 0, 0, false},
                    LineCase{"#", Kind::kFlush, "", 0, 0, false},
                    LineCase{"# end", Kind::kFlush, "", 0, 0, false},
                    LineCase{"a", Kind::kMalformed, "", 0, 0, true},
                    LineCase{"a x", Kind::kMalformed, "", 0, 0, true},
                    LineCase{"a -5", Kind::kMalformed, "", 0, 0, true},
                    LineCase{"a nan", Kind::kMalformed, "", 0, 0, true},
                    LineCase{"a 1e12", Kind::kMalformed, "", 0, 0, true},
                    LineCase{"a 10ms", Kind::kMalformed, "", 0, 0, true},
                    LineCase{"a 100 50", Kind::kPhoneme, "a", 100, 0, true},
                    LineCase{"a 100 150 200", Kind::kPhoneme, "a", 100, 0, true},
                    LineCase{"a 100 50 -3", Kind::kPhoneme, "a", 100, 0, true},
                    LineCase{"a 100 50 0", Kind::kPhoneme, "a", 100, 0, true},
                    LineCase{"a 100 50 abc", Kind::kPhoneme, "a", 100, 0, true}));

TEST(PhoLine, KeepsTargetValues) {
  const PhoLine p = ParsePhoLine("a 145 80 230.5 100 90");
  // Stops the test here if the count is wrong, as the indexing below would then go out of range.
  ASSERT_EQ(p.targets.size(), 2u);
  EXPECT_DOUBLE_EQ(p.targets[0].percent, 80);
  EXPECT_DOUBLE_EQ(p.targets[0].hertz, 230.5);
  EXPECT_DOUBLE_EQ(p.targets[1].percent, 100);
  EXPECT_DOUBLE_EQ(p.targets[1].hertz, 90);
}

}  // namespace
}  // namespace zb::phosynth
