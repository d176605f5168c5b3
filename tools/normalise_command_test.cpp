// zelbar normalise, run as a voice author runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {
namespace {

class NormaliseCommand : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(folder_ / "empty_root"); }

  // The data root points at an empty folder, so no installed voice is seen.
  ProgramResult Run(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"normalise"};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram("zelbar", all, {{"ZELBAR_DATA", (folder_ / "empty_root").string()}});
  }

  TempFolder folder_;
};

TEST_F(NormaliseCommand, PrintsTheNormalisedTextInUtf8) {
  const std::pair<const char*, const char*> cases[] = {
      {"1.500.000", "um milh\xC3\xA3o e quinhentos mil  \n"},
      {"\xC3\xA0", "A grave\n"},
      {"50%",
       "cinq\xC3\xBC"
       "enta  porcento \n"},
  };
  for (const auto& [text, expected] : cases) {
    const ProgramResult r = Run({text});
    EXPECT_EQ(r.exit_code, 0) << text;
    EXPECT_EQ(r.out, expected) << text;
  }
}

TEST_F(NormaliseCommand, ReadsTheAbbreviationsOfTheNamedVoice) {
  std::ofstream(folder_ / "teste.abr", std::ios::binary) << "; voz de teste\nSR = senhor\n";
  const ProgramResult r = Run({"--data", folder_.path().string(), "--base", "teste", "Sr. Silva"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "senhor Silva\n");
  // Without the file the text is still normalised, only not expanded.
  const ProgramResult missing =
      Run({"--data", folder_.path().string(), "--base", "outra", "Sr. Silva"});
  EXPECT_EQ(missing.exit_code, 0);
  EXPECT_EQ(missing.out, "\xC3\xA9sse\xC3\xA9rre. Silva\n");
}

TEST_F(NormaliseCommand, BadArguments) {
  EXPECT_EQ(Run({}).exit_code, 2);
  EXPECT_EQ(Run({"--data"}).exit_code, 2);
  const ProgramResult r = Run({"--base"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  // After "--" a text that looks like an option is a text.
  EXPECT_EQ(Run({"--", "--data"}).out, " tra\xC3\xA7o  tra\xC3\xA7o data\n");
}

}  // namespace
}  // namespace zb::testing
