// zelbar wav with what only Linux has: a database that is a FIFO or a
// device, and file names that are not UTF-8.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"
#include "tools/wav_command_fixture.h"

namespace zb::testing {
namespace {

TEST_F(WavCommand, ADatabaseThatIsAFifoOrADeviceEndsTheRunWithAMessage) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  const fs::path out = dir_ / "x.wav";
  for (const fs::path& db : {dir_ / "fifo", fs::path("/dev/zero")}) {
    const ProgramResult r = Run(VoiceArgs({"--db", db.string(), out.string(), "casa"}));
    EXPECT_EQ(r.exit_code, 1) << db;
    EXPECT_NE(r.err.find("zelbar wav: the engine cannot start with the database " + db.string()),
              std::string::npos)
        << db << ": " << r.err;
    EXPECT_FALSE(fs::exists(out)) << db;
  }
}

TEST_F(WavCommand, FileNamesReachTheFileSystemByteForByte) {
  // "\xFF" is no UTF-8; read as Windows-1252 it would be "\xC3\xBF" in UTF-8.
  const fs::path out = dir_ / "x\xFF.wav";
  const ProgramResult r = Run(VoiceArgs({out.string(), "casa"}));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_GT(ReadSound(out).samples.size(), 1000u);
  EXPECT_FALSE(fs::exists(dir_ / "x\xC3\xBF.wav"));

  // The engine is given its files by their Windows names, which cannot
  // hold such a name: it is refused, and nothing is written.
  const fs::path folder = dir_ / "d\xFF";
  fs::create_directory(folder);
  for (const char* name : {"teste.nrl", "teste.exc", "teste.abr", "teste.pro", "teste.dfn"}) {
    fs::copy_file(dir_ / name, folder / name);
  }
  fs::copy_file(fs::path(BuildDir()) / "data/qelmar/zuvratts/br4", dir_ / "b\xFF");
  const fs::path other = dir_ / "y.wav";
  const std::vector<std::vector<std::string>> refused = {
      {"wav", "--data", folder.string(), "--base", "teste", other.string(), "casa"},
      VoiceArgs({"--db", (dir_ / "b\xFF").string(), other.string(), "casa"}),
  };
  for (const auto& args : refused) {
    const ProgramResult no = Run(args);
    EXPECT_EQ(no.exit_code, 1) << args[2];
    EXPECT_NE(no.err.find("cannot be given this name"), std::string::npos) << no.err;
    EXPECT_FALSE(fs::exists(other));
  }
}

}  // namespace
}  // namespace zb::testing
