// The installation: cmake --install into a prefix with spaces and accents,
// then the installed vozaviv run from another folder, as a new user would
// run it, with a configuration folder that holds nothing yet.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {
namespace {
namespace fs = std::filesystem;

class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TempFolder>();
    prefix_ = *folder_ / "Meus Programas (teste)/vozaviv é";
    const ProgramResult r = RunExecutable(ZELBAR_CMAKE_COMMAND,
                                          {"--install", BuildDir(), "--prefix", prefix_.string()});
    install_ok_ = r.exit_code == 0;
    install_output_ = r.out + r.err;
  }
  static void TearDownTestSuite() { folder_.reset(); }
  void SetUp() override { ASSERT_TRUE(install_ok_) << install_output_; }

  // The installed program, with nothing of the build tree or of the
  // developer's own settings in its environment.
  static ProgramResult RunInstalled(const std::string& program, std::vector<std::string> args,
                                    const std::map<std::string, std::string>& env) {
    std::vector<std::string> command = {"-u", "ZELBAR_DATA",    "-u", "ZELBAR_WINDIR",
                                        "-u", "ZELBAR_LIBPATH", "-u", "LD_LIBRARY_PATH"};
    command.push_back((prefix_ / "bin" / program).string());
    command.insert(command.end(), args.begin(), args.end());
    const fs::path elsewhere = *folder_ / "outra pasta";
    fs::create_directories(elsewhere);
    return RunExecutable("/usr/bin/env", command, env, "", elsewhere.string());
  }

  static std::unique_ptr<TempFolder> folder_;
  static fs::path prefix_;
  static bool install_ok_;
  static std::string install_output_;
};

std::unique_ptr<TempFolder> Installed::folder_;
fs::path Installed::prefix_;
bool Installed::install_ok_ = false;
std::string Installed::install_output_;

TEST_F(Installed, TheUsualLayout) {
  for (const char* file :
       {"bin/vozaviv", "bin/zelbar", "lib/zelbar/libmbrola.so", "share/zelbar/windows/ZELBAR.INI",
        "share/zelbar/windows/registry.txt", "share/zelbar/qelmar/zuvratts/br4",
        "share/zelbar/qelmar/som/difones", "share/doc/zelbar/README.md", "share/man/man1/vozaviv.1",
        "share/man/man1/zelbar.1", "share/applications/vozaviv.desktop",
        "share/icons/hicolor/scalable/apps/vozaviv.svg"}) {
    EXPECT_TRUE(fs::exists(prefix_ / file)) << file;
  }
  // The menu entry starts the installed program by its full path, quoted
  // for the blanks in it.
  const std::string entry = ReadBytes(prefix_ / "share/applications/vozaviv.desktop");
  EXPECT_NE(entry.find("\nExec=\"" + (prefix_ / "bin/vozaviv").string() + "\"\n"),
            std::string::npos)
      << entry;
  EXPECT_NE(entry.find("\nIcon=vozaviv\n"), std::string::npos);
}

TEST_F(Installed, SpeaksWithTheShippedSettingsFromAnyFolder) {
  // A user who made the configuration folder and put nothing in it yet.
  const fs::path home = *folder_ / "casa da Ana";
  fs::create_directories(home / ".config/zelbar");
  const fs::path record = *folder_ / "heard.wav";
  const ProgramResult run =
      RunInstalled("vozaviv", {"1"},
                   {{"HOME", home.string()},
                    {"XDG_CONFIG_HOME", (home / ".config").string()},
                    {"ZELBAR_AUDIO", "record:" + record.string()},
                    {"ZELBAR_CLIPBOARD", (*folder_ / "clipboard.txt").string()},
                    {"ZELBAR_TIME", "10:30:15.250"}});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(run.out.rfind("ASSIM FALOU O VOZAVIV\n", 0), 0u) << run.out;
  // The shipped settings choose the engine: its 16 kHz blocks were played,
  // so the installed library and voice database were found.
  const std::vector<std::string> heard = LinesOf(ReadBytes(record.string() + ".log"));
  size_t engine_blocks = 0;
  for (const std::string& line : heard) engine_blocks += line.rfind("16000 16 1 ", 0) == 0;
  EXPECT_GT(engine_blocks, 5u) << run.err;
  EXPECT_EQ(ReadBytes(*folder_ / "clipboard.txt").rfind("ASSIM FALOU O VOZAVIV\r\n", 0), 0u);
}

TEST_F(Installed, TheToolReadsTheInstalledSettingsAndVoice) {
  const fs::path home = *folder_ / "casa do Rui";
  fs::create_directories(home);
  const std::map<std::string, std::string> env = {{"HOME", home.string()},
                                                  {"XDG_CONFIG_HOME", (home / ".config").string()}};
  const ProgramResult setting = RunInstalled("zelbar", {"setting", "SERVFALA", "TIPOSAPI"}, env);
  EXPECT_EQ(setting.exit_code, 0) << setting.err;
  EXPECT_EQ(setting.out, "3\n");
  const ProgramResult units = RunInstalled("zelbar", {"units", "casa"}, env);
  EXPECT_EQ(units.exit_code, 0) << units.err;
  EXPECT_EQ(units.err, "");
  EXPECT_NE(units.out.find('['), std::string::npos) << units.out;
}

}  // namespace
}  // namespace zb::testing
