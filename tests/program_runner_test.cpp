// The runner the whole-program tests start programs with: what it gives a
// program (arguments, environment, input, folder) arrives as given, and what
// the program writes and answers comes back whole.
#include "tests/program_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/system/testing/environment.h"
#include "tests/temp_folder.h"

namespace zb::testing {
namespace {

// The first argument picks what runner_echo does, such as "args", "env" or "stdin"; the rest
// belong to that mode. Input given here arrives from a file, so the pipe case calls the runner
// directly.
ProgramResult Echo(const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env = {},
                   const std::string& stdin_text = "", const std::string& folder = "") {
  return RunProgram("runner_echo", args, env, stdin_text, folder);
}

TEST(ProgramRunner, ArgumentsArriveAsGiven) {
  // Each case holds something a shell or a command-line parser could split, expand or drop. On
  // Linux, for example, the single quotes around 'single' each become '\'' inside the quoted word.
  const char* cases[] = {
      "plain",
      "",
      "two words",
      " leading and trailing ",
      "tab\there",
      "a \"quoted\" word",
      "\"",
      "back\\slash",
      "ends in a backslash\\",
      "ends in two\\\\",
      "backslash before a quote\\\"",
      "C:\\Program Files\\zelbar\\",
      "'single' $HOME %PATH% a;b&c|d<e>f^g",
      "a\\\\\\\"b",
      "a\xC3\xA7\xC3\xA3o",
  };
  for (const char* arg : cases) {
    // The trailing "next" shows where the tested argument ended: an empty one must print "[]"
    // before "[next]", while a dropped one would leave "[next]" alone.
    const ProgramResult r = Echo({"args", arg, "next"});
    EXPECT_EQ(r.exit_code, 0) << arg << ": " << r.err;
    EXPECT_EQ(r.out, std::string("[") + arg + "]\n[next]\n") << arg;
  }
}

TEST(ProgramRunner, TheEnvironmentHoldsTheTestsVariablesOverTheInheritedOnes) {
  // Set in the test's own process, because the child inherits from it; both are unset after the
  // run so that later tests do not see them.
  SetEnv("ZB_RUNNER_INHERITED", "from the test");
  SetEnv("ZB_RUNNER_REPLACED", "old");
  const ProgramResult r = Echo({"env", "ZB_RUNNER_INHERITED", "ZB_RUNNER_REPLACED", "ZB_RUNNER_NEW",
                                "ZB_RUNNER_UTF8", "ZB_RUNNER_NEVER", "ZELBAR_VIDEO"},
                               {{"ZB_RUNNER_REPLACED", "new"},
                                {"ZB_RUNNER_NEW", "a value = with spaces; and 'quotes'\""},
                                {"ZB_RUNNER_UTF8", "S\xC3\xA3o Paulo"}});
  UnsetEnv("ZB_RUNNER_INHERITED");
  UnsetEnv("ZB_RUNNER_REPLACED");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // ZB_RUNNER_NEVER is set nowhere, and ZELBAR_VIDEO is not named by this test, so its value is
  // the runner's default.
  EXPECT_EQ(r.out,
            "ZB_RUNNER_INHERITED=from the test\n"
            "ZB_RUNNER_REPLACED=new\n"
            "ZB_RUNNER_NEW=a value = with spaces; and 'quotes'\"\n"
            "ZB_RUNNER_UTF8=S\xC3\xA3o Paulo\n"
            "ZB_RUNNER_NEVER unset\n"
            "ZELBAR_VIDEO=headless\n");
}

TEST(ProgramRunner, NoUserSettingsFolderUnlessTheTestNamesOne) {
  const std::string variable = SettingsFolderVariable();
  // With neither HOME nor XDG_CONFIG_HOME named, the runner puts in its placeholder folder. The
  // test's "sdl" must survive, as the headless default only fills a gap.
  const ProgramResult none = Echo({"env", variable, "ZELBAR_VIDEO"}, {{"ZELBAR_VIDEO", "sdl"}});
  EXPECT_NE(none.out.find("zelbar-tests-have-no-settings-folder"), std::string::npos) << none.out;
  EXPECT_NE(none.out.find("ZELBAR_VIDEO=sdl\n"), std::string::npos) << none.out;
  // The test names XDG_CONFIG_HOME on every system but reads back the system's own variable, which
  // on Windows is APPDATA.
  const ProgramResult named = Echo({"env", variable}, {{"XDG_CONFIG_HOME", "/a/settings/folder"}});
  EXPECT_EQ(named.out, variable + "=/a/settings/folder\n");
}

TEST(ProgramRunner, InputArrivesByteForByteFromAFileOrAPipe) {
  // The explicit length 25 keeps the bytes after the NUL, where a plain literal would stop at 10.
  // The last text is 1,048,579 bytes, more than a Linux pipe holds by default, so it cannot pass
  // in one write.
  const std::string texts[] = {
      "",
      "one line\n",
      std::string("CR LF\r\nNUL\0 and \xFF\x80 bytes\r", 25),
      std::string(1 << 20, 'i') + "end",
  };
  for (const std::string& text : texts) {
    const ProgramResult from_file = Echo({"stdin"}, {}, text);
    EXPECT_EQ(from_file.exit_code, 0) << from_file.err;
    EXPECT_EQ(from_file.out, text) << "from a file, " << text.size() << " bytes";
    const ProgramResult from_pipe = RunProgramWithPipedInput("runner_echo", {"stdin"}, {}, text);
    EXPECT_EQ(from_pipe.exit_code, 0) << from_pipe.err;
    EXPECT_EQ(from_pipe.out, text) << "from a pipe, " << text.size() << " bytes";
  }
}

// Far more than a pipe holds, first on standard error: a runner that read
// only standard output first would wait for ever.
TEST(ProgramRunner, LongOutputOnBothStreamsComesBackWhole) {
  const ProgramResult r = Echo({"flood", "3000000"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, std::string(3000000, 'e'));
  EXPECT_EQ(r.out, std::string(3000000, 'o'));
}

TEST(ProgramRunner, ExitCodesComeBack) {
  // 127 is also what a shell answers for a command not found, and 255 is the largest code a POSIX
  // wait status carries; it must not turn into the runner's own -1.
  for (int code : {0, 1, 2, 3, 127, 255}) {
    EXPECT_EQ(Echo({"exit", std::to_string(code)}).exit_code, code);
  }
}

TEST(ProgramRunner, TheProgramStartsInTheWorkingFolder) {
  const TempFolder folder;
  // The blank in the name checks that the working folder is quoted too.
  std::filesystem::create_directories(folder / "start here");
  const ProgramResult r = Echo({"cwd"}, {}, "", (folder / "start here").string());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_TRUE(r.out.ends_with("\n"));
  // Drops the newline, which would otherwise count as part of the path.
  const std::string printed = r.out.substr(0, r.out.size() - 1);
  // Compares the folders themselves, not their spelling, since the printed path may differ where a
  // symbolic link is involved. The u8string has the bytes read as UTF-8 on Windows too.
  EXPECT_TRUE(std::filesystem::equivalent(std::u8string(printed.begin(), printed.end()),
                                          folder / "start here"))
      << printed;
}

}  // namespace
}  // namespace zb::testing
