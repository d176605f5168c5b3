#include "phosynth/database_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/temp_folder.h"

namespace zb::phosynth {
namespace {

namespace fs = std::filesystem;
using zb::testing::TempFolder;

// A data root (drive C:) and a folder for drive D:, each holding a database;
// the data root also holds one where an unmapped D: would wrongly land.
class DatabasePath : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* data = std::getenv("ZELBAR_DATA")) saved_data_ = data;
    setenv("ZELBAR_DATA", (dir_ / "data").c_str(), 1);
    unsetenv("ZELBAR_DRIVE_C");
    unsetenv("ZELBAR_DRIVE_D");
    unsetenv("ZELBAR_DRIVE_Z");
    dir_.Write("data/qelmar/zuvratts/br4", "c");
    dir_.Write("data/Vozes/BR4", "data root");
    dir_.Write("d/Vozes/BR4", "d");
  }
  void TearDown() override {
    if (saved_data_) {
      setenv("ZELBAR_DATA", saved_data_->c_str(), 1);
    } else {
      unsetenv("ZELBAR_DATA");
    }
    unsetenv("ZELBAR_DRIVE_C");
    unsetenv("ZELBAR_DRIVE_D");
  }

  // Whether name resolves to the file expected (a path below the test's
  // folder), or to no file at all when expected is empty.
  void ExpectResolves(const std::string& name, const std::string& expected) const {
    const fs::path path = ResolveDatabasePath(name);
    std::error_code ec;
    if (expected.empty()) {
      EXPECT_FALSE(fs::is_regular_file(path, ec)) << name << " gave " << path;
    } else {
      EXPECT_TRUE(fs::equivalent(path, dir_ / expected, ec)) << name << " gave " << path;
    }
  }

  TempFolder dir_;
  std::optional<std::string> saved_data_;
};

TEST_F(DatabasePath, DriveLettersAreTheDrivesThePlatformMaps) {
  struct Case {
    const char* name;
    const char* expected;  // below the test's folder; "" for no file
  };
  const Case unmapped[] = {
      {"D:\\vozes\\br4", ""},  // not the data root's Vozes
      {"c:\\qelmar\\zuvratts\\br4", "data/qelmar/zuvratts/br4"},
      {"C:/QELMAR/ZUVRATTS/BR4", "data/qelmar/zuvratts/br4"},
      {"\\qelmar\\zuvratts\\br4", "data/qelmar/zuvratts/br4"},
      {"br4", "data/qelmar/zuvratts/br4"},  // the default database folder
  };
  for (const Case& c : unmapped) ExpectResolves(c.name, c.expected);
  ExpectResolves("z:" + (dir_ / "d/vozes/br4").string(), "d/Vozes/BR4");

  setenv("ZELBAR_DRIVE_D", (dir_ / "d").c_str(), 1);
  ExpectResolves("D:\\vozes\\br4", "d/Vozes/BR4");
  ExpectResolves("d:/VOZES/Br4", "d/Vozes/BR4");
  ExpectResolves("D:\\vozes\\br5", "");
}

TEST_F(DatabasePath, ARootedNameIsOnDriveC) {
  dir_.Write("c/qelmar/zuvratts/br4", "moved");
  setenv("ZELBAR_DRIVE_C", (dir_ / "c").c_str(), 1);
  ExpectResolves("\\qelmar\\zuvratts\\br4", "c/qelmar/zuvratts/br4");
  ExpectResolves("c:\\qelmar\\zuvratts\\br4", "c/qelmar/zuvratts/br4");
  ExpectResolves("br4", "c/qelmar/zuvratts/br4");
}

}  // namespace
}  // namespace zb::phosynth
