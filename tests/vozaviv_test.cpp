// Whole-program runs of vozaviv.
#include <gtest/gtest.h>

#include "tests/program_runner.h"

namespace zb::testing {
namespace {

constexpr const char* kTitleLines = "ASSIM FALOU O VOZAVIV\n\n";

TEST(Vozaviv, SameTimeOfDayPrintsTheSameProphecies) {
  const std::map<std::string, std::string> env = {{"ZELBAR_TIME", "10:30:15.250"}};
  const ProgramResult a = RunProgram("vozaviv", {"10"}, env);
  const ProgramResult b = RunProgram("vozaviv", {"10"}, env);
  EXPECT_EQ(a.exit_code, 0);
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(a.out.rfind(kTitleLines, 0), 0u);
  // Ten prophecies: nine empty lines between them after the title's.
  size_t empty_lines = 0;
  for (size_t p = a.out.find("\n\n"); p != std::string::npos; p = a.out.find("\n\n", p + 1)) {
    ++empty_lines;
  }
  EXPECT_EQ(empty_lines, 10u);
  const ProgramResult other = RunProgram("vozaviv", {"10"}, {{"ZELBAR_TIME", "10:30:15.251"}});
  EXPECT_NE(a.out, other.out);
}

TEST(Vozaviv, NoProphecyForZeroNegativeOrText) {
  for (const char* arg : {"0", "-4", "abc"}) {
    const ProgramResult r = RunProgram("vozaviv", {arg}, {{"ZELBAR_TIME", "01:02:03.004"}});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, kTitleLines) << arg;
  }
}

TEST(Vozaviv, PrintsUtf8) {
  const ProgramResult r = RunProgram("vozaviv", {"10"}, {{"ZELBAR_TIME", "12:00:00.000"}});
  // Accented letters reach the terminal as UTF-8 and no CR is left.
  EXPECT_NE(r.out.find("\xC3"), std::string::npos);
  EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

}  // namespace
}  // namespace zb::testing
