// zelbar read, run as a voice author runs it: the text as the shipped
// speech service hands it to the voice.
#include <gtest/gtest.h>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {
namespace {

class ReadCommand : public ::testing::Test {
 protected:
  ProgramResult Run(const std::vector<std::string>& args, const std::string& windir = "") {
    std::vector<std::string> all = {"read"};
    all.insert(all.end(), args.begin(), args.end());
    if (windir.empty()) return RunProgram("zelbar", all);
    return RunProgram("zelbar", all, {{"ZELBAR_WINDIR", windir}});
  }

  TempFolder folder_;
};

TEST_F(ReadCommand, PrintsWhatTheShippedServiceHandsTheVoiceInUtf8) {
  const std::pair<const char*, const char*> cases[] = {
      {"R$ 1.234,56", "mil duzentos e trinta e quatro reais e cinquenta e seis centavos\n"},
      {"8h30", "oito horas e trinta minutos\n"},
      {"D. Pedro II", "dom Pedro segundo\n"},
      {"O INSS", "O i \xC3\xAAne \xC3\xA9sse \xC3\xA9sse\n"},
      // One line, whatever the line ends of the text.
      {"Era uma vez\numa casa", "Era uma vez uma casa\n"},
  };
  for (const auto& [text, expected] : cases) {
    const ProgramResult r = Run({text});
    EXPECT_EQ(r.exit_code, 0) << text << r.err;
    EXPECT_EQ(r.out, expected) << text;
  }
  // Several arguments are one text.
  EXPECT_EQ(Run({"2", "horas"}).out, "duas horas\n");
}

TEST_F(ReadCommand, WithTheLayerOffTheTextIsHandedOnAsItIs) {
  folder_.Write("win/ZELBAR.INI", "[TRADUTOR]\r\nLEITURA=N\r\n");
  const ProgramResult r = Run({"R$ 1.234,56\tàs 8h30"}, (folder_ / "win").string());
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "R$ 1.234,56 \xC3\xA0s 8h30\n");
}

TEST_F(ReadCommand, BadArguments) {
  const ProgramResult r = Run({});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace zb::testing
