// zelbar voices on Windows: the system's SAPI 5 voices as the machine has
// them (none, or some: each numbered from 1 with its name and language),
// and the SAPI 4 list under its own line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {
namespace {

// Lines "N<TAB>name<TAB>language" numbered 1, 2, ... from the first.
void ExpectNumberedVoices(const std::vector<std::string>& lines, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    const std::string number = std::to_string(i - from + 1) + "\t";
    EXPECT_TRUE(lines[i].starts_with(number)) << lines[i];
    EXPECT_NE(lines[i].find('\t', number.size()), std::string::npos) << lines[i];
  }
}

TEST(VoicesCommandOnWindows, ListsTheSystemsVoicesUnderTheirTiposapiLines) {
  const ProgramResult all = RunProgram("zelbar", {"voices"});
  const std::vector<std::string> lines = LinesOf(all.out);
  ASSERT_GE(lines.size(), 2u) << all.out << all.err;
  EXPECT_EQ(lines[0], "TIPOSAPI 5 and 54 (SAPI 5):");
  size_t modes = 1;
  while (modes < lines.size() && !lines[modes].starts_with("any other")) ++modes;
  ASSERT_LT(modes, lines.size()) << all.out;
  EXPECT_EQ(lines[modes], "any other TIPOSAPI but 3 (SAPI 4):");
  ExpectNumberedVoices(lines, 1, modes);
  ExpectNumberedVoices(lines, modes + 1, lines.size());
  // A list that could be had is listed: exit 0 unless neither could.
  EXPECT_TRUE(all.exit_code == 0 || all.exit_code == 1) << all.exit_code;

  // One TIPOSAPI: only its list, the same lines.
  const ProgramResult objects = RunProgram("zelbar", {"voices", "5"});
  EXPECT_EQ(LinesOf(objects.out),
            std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(modes)));
  EXPECT_EQ(RunProgram("zelbar", {"voices", "54"}).out, objects.out);
  const ProgramResult engine_modes = RunProgram("zelbar", {"voices", "4"});
  EXPECT_EQ(LinesOf(engine_modes.out),
            std::vector<std::string>(lines.begin() + static_cast<long>(modes), lines.end()));
}

TEST(VoicesCommandOnWindows, BadArguments) {
  for (const char* arg : {"3", "x"}) {
    EXPECT_EQ(RunProgram("zelbar", {"voices", arg}).exit_code, 2) << arg;
  }
  EXPECT_EQ(RunProgram("zelbar", {"voices", "5", "4"}).exit_code, 2);
}

}  // namespace
}  // namespace zb::testing
