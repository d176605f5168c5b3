#include "phosynth/database_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/system/testing/environment.h"
#include "tests/drive_folder.h"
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
    zb::testing::SetEnv("ZELBAR_DATA", (dir_ / "data").string());
    zb::testing::UnsetEnv("ZELBAR_DRIVE_C");
    zb::testing::UnsetEnv("ZELBAR_DRIVE_D");
    zb::testing::UnsetEnv("ZELBAR_DRIVE_Z");
    dir_.Write("data/qelmar/zuvratts/br4", "c");
    dir_.Write("data/Vozes/BR4", "data root");
    dir_.Write("d/Vozes/BR4", "d");
  }
  void TearDown() override {
    if (saved_data_) {
      zb::testing::SetEnv("ZELBAR_DATA", *saved_data_);
    } else {
      zb::testing::UnsetEnv("ZELBAR_DATA");
    }
    zb::testing::UnsetEnv("ZELBAR_DRIVE_C");
    zb::testing::UnsetEnv("ZELBAR_DRIVE_D");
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
  ExpectResolves(zb::testing::WindowsNameOf(dir_ / "d/vozes/br4"), "d/Vozes/BR4");

  const zb::testing::DriveFolder d('D', dir_ / "d");
  ExpectResolves(d("\\vozes\\br4"), "d/Vozes/BR4");
  ExpectResolves(d("/VOZES/Br4"), "d/Vozes/BR4");
  ExpectResolves(d("\\vozes\\br5"), "");
}

TEST_F(DatabasePath, ARootedNameIsOnDriveC) {
  if (!zb::testing::DriveFolder::kMapsDrives) GTEST_SKIP() << "drive C: is the system's own";
  dir_.Write("c/qelmar/zuvratts/br4", "moved");
  zb::testing::SetEnv("ZELBAR_DRIVE_C", (dir_ / "c").string());
  ExpectResolves("\\qelmar\\zuvratts\\br4", "c/qelmar/zuvratts/br4");
  ExpectResolves("c:\\qelmar\\zuvratts\\br4", "c/qelmar/zuvratts/br4");
  ExpectResolves("br4", "c/qelmar/zuvratts/br4");
}

}  // namespace
}  // namespace zb::phosynth
