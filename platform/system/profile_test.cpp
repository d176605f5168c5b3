#include "platform/system/profile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/system/testing/settings_layers.h"
#include "tests/odd_files.h"
#include "tests/temp_folder.h"

namespace zb::platform {
namespace {

constexpr const char* kIni =
    "; comment line\r\n"
    "[Video]\r\n"
    "  TabCores = 4,3,2,1 \r\n"
    "CORLETRA=\r\n"
    "FONTE=\"Lucida Console\"\r\n"
    "QUOTED1='x'\r\n"
    "QUOTED2=\"y'\r\n"
    "LONG=abcdefghij\r\n"
    "TABS=\tvalue\t\r\n"
    "fonte=second\r\n"
    ";CORFUNDO=3\r\n"
    "ACCENT=\xE7\xE3o\r\n"
    "[OTHER]\r\n"
    "KEY=other\r\n"
    "[video]\r\n"
    "LATER=not seen\r\n";

TEST(Profile, LookupCases) {
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    size_t size;
    const char* expected;
  };
  const Case cases[] = {
      {"VIDEO", "TABCORES", "d", 80, "4,3,2,1"},     // case, blanks around key and value
      {"video", "corletra", "15", 80, ""},           // empty value is not the default
      {"VIDEO", "FONTE", "", 80, "Lucida Console"},  // quotes removed; first match wins
      {"VIDEO", "QUOTED1", "", 80, "x"},
      {"VIDEO", "QUOTED2", "", 80, "\"y'"},  // unmatched quotes stay
      {"VIDEO", "LONG", "", 5, "abcd"},      // cut to size - 1
      {"VIDEO", "LONG", "", 0, ""},
      {"VIDEO", "TABS", "", 80, "value"},
      {"VIDEO", "CORFUNDO", "0  ", 80, "0"},  // comment; default loses trailing blanks
      {"VIDEO", "MISSING", "long default", 5, "long"},
      {"NOSECTION", "KEY", "dflt", 80, "dflt"},
      {"OTHER", "KEY", "", 80, "other"},
      {"VIDEO", "LATER", "first only", 80, "first only"},
      {"VIDEO", "ACCENT", "", 80, "\xE7\xE3o"},  // bytes pass unchanged
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookupProfileString(kIni, c.section, c.key, c.def, c.size), c.expected)
        << c.section << "/" << c.key;
  }
}

TEST(Profile, BareNameIsTheFileInTheWindowsFolderAnyCase) {
  const testing::TempFolder dir;
  dir.Write("zelbar.ini", "[SERVFALA]\nVOZ=2\n");
  setenv("ZELBAR_WINDIR", dir.path().c_str(), 1);
  EXPECT_EQ(ReadProfileString("SERVFALA", "VOZ", "0", 80, "ZELBAR.INI"), "2");
  EXPECT_EQ(ReadProfileString("SERVFALA", "VOZ", "0", 80, "ABSENT.INI"), "0");
  unsetenv("ZELBAR_WINDIR");
}

TEST(Profile, OtherNamesAreWindowsStylePaths) {
  const testing::TempFolder dir;
  dir.Write("Conf/Zelbar.ini", "[TRADUTOR]\nDIRLETRAS=d:\\som\n");
  setenv("ZELBAR_DRIVE_D", dir.path().c_str(), 1);
  EXPECT_EQ(ReadProfileString("TRADUTOR", "DIRLETRAS", "", 80, "D:\\CONF\\ZELBAR.INI"), "d:\\som");
  EXPECT_EQ(ReadProfileString("TRADUTOR", "DIRLETRAS", "x", 80, "d:/conf/zelbar.ini"), "d:\\som");
  EXPECT_EQ(ReadProfileString("TRADUTOR", "DIRLETRAS", "x", 80, "d:\\outra\\zelbar.ini"), "x");
  unsetenv("ZELBAR_DRIVE_Q");
  EXPECT_EQ(ReadProfileString("TRADUTOR", "DIRLETRAS", "x", 80, "q:\\zelbar.ini"), "x");
  unsetenv("ZELBAR_DRIVE_D");
}

constexpr const char* kShipped =
    "[VIDEO]\r\nCORFUNDO=1\r\nCORLETRA=14\r\nFONTE=Shipped\r\n[BRAILLE]\r\nMODO=0\r\n";

// The user's file holds only what the user changed; the rest is shipped.
// Named by its path or as the Windows folder's ZELBAR.INI, each odd file
// reads as a missing one: the default, at once.
TEST(Profile, ASettingsFileThatIsNotARegularFileOrCannotBeReadIsMissing) {
  zb::testing::TempFolder folder;
  zb::testing::HangGuard guard;
  std::filesystem::create_directories(folder / "win");
  setenv("ZELBAR_WINDIR", (folder / "win").c_str(), 1);
  for (const auto& odd : zb::testing::MakeOddFiles(folder, "ZELBAR.INI")) {
    EXPECT_EQ(ReadProfileString("ZELBAR", "PGMZELBAR", "dflt", 255, "Z:" + odd.path.string()),
              "dflt")
        << odd.what;
    std::filesystem::create_symlink(odd.path, folder / "win/ZELBAR.INI");
    EXPECT_EQ(ReadProfileString("ZELBAR", "PGMZELBAR", "dflt", 255, "ZELBAR.INI"), "dflt")
        << odd.what;
    EXPECT_TRUE(ReadProfileText("ZELBAR.INI").texts.empty()) << odd.what;
    std::filesystem::remove(folder / "win/ZELBAR.INI");
  }
  unsetenv("ZELBAR_WINDIR");
}

// Sets a file's modification time an hour back, as for a file installed
// long before the run.
void MakeOld(const std::filesystem::path& file) {
  std::filesystem::last_write_time(
      file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}

TEST(Profile, AnUnchangedSettingsFileIsReadOnce) {
  zb::testing::TempFolder folder;
  std::filesystem::create_directories(folder / "win");
  setenv("ZELBAR_WINDIR", (folder / "win").c_str(), 1);
  MakeOld(folder.Write("win/ZELBAR.INI", "[TRADUTOR]\nVELOCIDADE=2\n"));
  const std::string by_path = "Z:" + (folder / "win/ZELBAR.INI").string();
  const uint64_t before = ProfileFileReads();
  for (int i = 0; i < 22; ++i) {
    EXPECT_EQ(ReadProfileString("TRADUTOR", "VELOCIDADE", "", 255, "ZELBAR.INI"), "2");
    EXPECT_EQ(ReadProfileString("TRADUTOR", "VELOCIDADE", "", 255, by_path), "2");
  }
  EXPECT_EQ(ProfileFileReads(), before + 1);
  unsetenv("ZELBAR_WINDIR");
}

TEST(Profile, AChangedSettingsFileIsReadAgain) {
  zb::testing::TempFolder folder;
  const std::string name = "Z:" + (folder / "ZELBAR.INI").string();
  const auto file = folder.Write("ZELBAR.INI", "[A]\nK=1\n");
  MakeOld(file);
  EXPECT_EQ(ReadProfileString("A", "K", "", 255, name), "1");
  // Another size, an hour old too.
  MakeOld(folder.Write("ZELBAR.INI", "[A]\nK=22\n"));
  EXPECT_EQ(ReadProfileString("A", "K", "", 255, name), "22");
  // The same size and the same time, but another file put in its place.
  const auto time = std::filesystem::last_write_time(file);
  const auto other = folder.Write("other.ini", "[A]\nK=33\n");
  std::filesystem::last_write_time(other, time);
  std::filesystem::rename(other, file);
  EXPECT_EQ(ReadProfileString("A", "K", "", 255, name), "33");
  // Written again at once with the same size: the time may not have moved,
  // and a file changed that recently is always read again.
  folder.Write("ZELBAR.INI", "[A]\nK=44\n");
  EXPECT_EQ(ReadProfileString("A", "K", "", 255, name), "44");
  folder.Write("ZELBAR.INI", "[A]\nK=55\n");
  EXPECT_EQ(ReadProfileString("A", "K", "", 255, name), "55");
  std::filesystem::remove(file);
  EXPECT_EQ(ReadProfileString("A", "K", "none", 255, name), "none");
}

class LayeredProfile : public ::testing::Test {
 protected:
  void SetUp() override { layers_.WriteShipped("ZELBAR.INI", kShipped); }
  testing::SettingsLayers layers_;
};

TEST_F(LayeredProfile, KeysTheUserFileLacksComeFromTheShippedOne) {
  layers_.WriteUser("zelbar.ini",
                    "[video]\nCORLETRA=\nFONTE=Mine\n[BRAILLE]\nMODO=1\n"
                    // Only the first section of a name counts in each file.
                    "[VIDEO]\nCORFUNDO=9\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"VIDEO", "FONTE", "Mine"},    // in both: the user's
      {"BRAILLE", "MODO", "1"},      // in both: the user's
      {"VIDEO", "CORLETRA", ""},     // present and empty in the user's
      {"VIDEO", "CORFUNDO", "1"},    // only in the user's second section
      {"VIDEO", "MISSING", "dflt"},  // in neither
      {"NOSECTION", "KEY", "dflt"},  // in neither
  };
  const ProfileLayers read_once = ReadProfileText("ZELBAR.INI");
  EXPECT_EQ(read_once.texts.size(), 2u);
  for (const Case& c : cases) {
    EXPECT_EQ(ReadProfileString(c.section, c.key, "dflt", 80, "ZELBAR.INI"), c.expected)
        << c.section << "/" << c.key;
    EXPECT_EQ(LookupProfileString(read_once, c.section, c.key, "dflt", 80), c.expected)
        << c.section << "/" << c.key;
  }
}

TEST_F(LayeredProfile, WithoutTheUsersFileEverythingIsAsShipped) {
  // No configuration folder, and one that is empty.
  EXPECT_EQ(ReadProfileString("VIDEO", "FONTE", "", 80, "ZELBAR.INI"), "Shipped");
  layers_.MakeUserFolder();
  EXPECT_EQ(ReadProfileString("VIDEO", "FONTE", "", 80, "ZELBAR.INI"), "Shipped");
  EXPECT_EQ(ReadProfileString("BRAILLE", "MODO", "x", 80, "zelbar.ini"), "0");
  EXPECT_EQ(ReadProfileText("ZELBAR.INI").texts.size(), 1u);
}

TEST_F(LayeredProfile, AFileNamedByItsPathOrByTheWindowsFolderIsNotLayered) {
  layers_.WriteUser("ZELBAR.INI", "[BRAILLE]\nMODO=1\n");
  setenv("ZELBAR_DRIVE_D", layers_.User().c_str(), 1);
  EXPECT_EQ(ReadProfileString("BRAILLE", "MODO", "x", 80, "D:\\ZELBAR.INI"), "1");
  EXPECT_EQ(ReadProfileString("VIDEO", "FONTE", "none", 80, "D:\\ZELBAR.INI"), "none");
  unsetenv("ZELBAR_DRIVE_D");
  setenv("ZELBAR_WINDIR", layers_.User().c_str(), 1);
  EXPECT_EQ(ReadProfileString("BRAILLE", "MODO", "x", 80, "ZELBAR.INI"), "1");
  EXPECT_EQ(ReadProfileString("VIDEO", "FONTE", "none", 80, "ZELBAR.INI"), "none");
  unsetenv("ZELBAR_WINDIR");
}

}  // namespace
}  // namespace zb::platform
