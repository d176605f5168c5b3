/*
 * Checks ReadSetting against settings files written into temporary folders, with the Windows
 * folder either named by ZELBAR_WINDIR or made up of a shipped and a user's layer. Both fixtures
 * map a drive D: onto a subfolder, so the start folder is a drive path that the lookup has to
 * resolve. StartDirectory is shared by the whole process, so each fixture sets it once the drive
 * is mapped and empties it when a test ends.
 */
#include "speech/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/paths.h"
#include "platform/system/testing/environment.h"
#include "platform/system/testing/settings_layers.h"
#include "tests/drive_folder.h"
#include "tests/odd_files.h"
#include "tests/temp_folder.h"

namespace zb {
namespace {

using zb::testing::TempFolder;

// The folder named by ZELBAR_WINDIR starts without a settings file, so a test reads the start
// folder's file until it calls WindowsIni.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "win");
    std::filesystem::create_directories(dir_ / "d/prog");
    zb::testing::SetEnv("ZELBAR_WINDIR", (dir_ / "win").string());
    // D() dereferences this mapping, so it must exist before StartDirectory is set from it.
    drive_D_.emplace('D', (dir_ / "d"));
    SetStartDirectory(D("\\prog"));
  }
  void TearDown() override {
    zb::testing::UnsetEnv("ZELBAR_WINDIR");
    drive_D_.reset();
    SetStartDirectory("");
  }
  // The name is in lower case here and in upper case for the start folder, so the lookup has to
  // find the file in either spelling.
  void WindowsIni(const std::string& text) { dir_.Write("win/zelbar.ini", text); }
  void StartIni(const std::string& text) { dir_.Write("d/prog/ZELBAR.INI", text); }

  // A path on the test's drive D:.
  std::string D(std::string_view rest) const { return (*drive_D_)(rest); }
  // Declared before dir_ and so destroyed after it; TearDown resets the mapping by hand while the
  // folder it points to still exists.
  std::optional<zb::testing::DriveFolder> drive_D_;

  TempFolder dir_;
};

TEST_F(Settings, TheWindowsFolderFirstThenStartDirectory) {
  StartIni("[TRADUTOR]\nVELOCIDADE=2\n");
  EXPECT_EQ(ReadSetting("TRADUTOR", "VELOCIDADE"), "2");
  WindowsIni("[TRADUTOR]\nVELOCIDADE=4\n");
  // The answer changes from 2 to 4 within one process, so neither the chosen file nor its text may
  // be kept from an earlier call. The lower-case names also show that sections and keys match in
  // any case.
  EXPECT_EQ(ReadSetting("tradutor", "velocidade"), "4");
  // The Windows folder's file wins even without the key.
  EXPECT_EQ(ReadSetting("TRADUTOR", "SAPI"), "");
}

TEST_F(Settings, AtIsTheProgramFolder) {
  struct Case {
    const char* program_folder;  // nullptr: no PGMZELBAR
    const char* value;
    std::string expected;
  };
  const Case cases[] = {
      {"c:\\prog", "@", "c:\\prog"},
      {"c:\\prog", "@\\som\\letras", "c:\\prog\\som\\letras"},
      {"c:\\prog", "@som", "c:\\progsom"},
      {"c:\\prog", "@@\\x", "c:\\progc:\\prog\\x"},
      {"c:\\prog", "x@\\y@\\z", "xc:\\prog\\yc:\\prog\\z"},
      {"c:\\prog", "a@b", "a@b"},  // neither first nor before a backslash
      {"c:\\prog", "", ""},
      {nullptr, "@\\som", D("\\prog\\som")},
      {"", "@\\som", D("\\prog\\som")},
      {"@c:\\other", "@\\som", D("\\prog\\som")},
      // A program folder holding "@\" is inserted as it is, not expanded again.
      {"c:\\a@\\b", "@\\x", "c:\\a@\\b\\x"},
      {"c:\\p@", "@\\x", "c:\\p@\\x"},
      {"\\p", "a@@\\", "a\\p\\p\\"},
  };
  for (const Case& c : cases) {
    std::string ini = "[ZELBAR]\n";
    // A null folder leaves the key out and an empty one writes "PGMZELBAR=" with no value; both
    // must fall back to StartDirectory.
    if (c.program_folder) ini += std::string("PGMZELBAR=") + c.program_folder + "\n";
    ini += std::string("[SERVFALA]\nDIR=") + c.value + "\n";
    // The file is overwritten for each case, so the program folder has to be read afresh together
    // with the value.
    WindowsIni(ini);
    EXPECT_EQ(ReadSetting("SERVFALA", "DIR"), c.expected)
        << c.value << " with " << c.program_folder;
  }
}

TEST_F(Settings, AnEmptySectionIsZelbarAndLongValuesAreCut) {
  WindowsIni("[ZELBAR]\nPGMZELBAR=c:\\prog\nX=" + std::string(300, 'v') + "\n");
  EXPECT_EQ(ReadSetting("", "PGMZELBAR"), "c:\\prog");
  // Of 300 characters the first 254 are returned; a longer value is cut without any other sign.
  EXPECT_EQ(ReadSetting("", "X"), std::string(254, 'v'));
  EXPECT_EQ(ReadSetting("", "MISSING"), "");
}

TEST_F(Settings, BeforeStartDirectoryTheRootOfTheCurrentDriveIsRead) {
  if (!zb::testing::DriveFolder::kMapsDrives) GTEST_SKIP() << "no drive is a folder of the test's";
  SetStartDirectory("");
  dir_.Write("d/ZELBAR.INI", "[ZUVRATTS]\nBASE=raiz\n");
  // The current folder is D:\prog while the file lies in D:\, so the expected value can come from
  // the root of the drive but not from the current folder itself.
  ASSERT_TRUE(platform::SetCurrentFolder(D("\\prog")));
  EXPECT_EQ(ReadSetting("ZUVRATTS", "BASE"), "raiz");
}

// The user's configuration folder over the shipped Windows folder.
// The start folder's ZELBAR.INI standing for each odd file: every setting
// is empty, at once.
TEST_F(Settings, ASettingsFileThatIsNotARegularFileOrCannotBeReadGivesEmptySettings) {
  zb::testing::HangGuard guard;
  for (const auto& odd : zb::testing::MakeOddFiles(dir_, "ZELBAR.INI")) {
    StartIni("[TRADUTOR]\nVELOCIDADE=2\n");
    // Reading a regular file first proves that the lookup reaches this path, so the empty answer
    // below is due to the odd file and not to a wrong folder.
    ASSERT_EQ(ReadSetting("TRADUTOR", "VELOCIDADE"), "2");
    // A symbolic link cannot be created over an existing name.
    std::filesystem::remove(dir_ / "d/prog/ZELBAR.INI");
    std::error_code linked;
    std::filesystem::create_symlink(odd.path, dir_ / "d/prog/ZELBAR.INI", linked);
    if (linked) GTEST_SKIP() << "no symbolic link can be made here: " << linked.message();
    EXPECT_EQ(ReadSetting("TRADUTOR", "VELOCIDADE"), "") << odd.what;
    // Without this the next round's StartIni would write through the link into the odd file
    // instead of making a regular one.
    std::filesystem::remove(dir_ / "d/prog/ZELBAR.INI");
  }
}

// ZELBAR_WINDIR is not set here, so both layers count. The start folder's file answers "start" for
// two keys, which shows at once when a lookup falls through to it.
class LayeredSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(layers_.folder() / "d/prog");
    drive_D_.emplace('D', (layers_.folder() / "d"));
    SetStartDirectory(D("\\prog"));
    layers_.folder().Write("d/prog/ZELBAR.INI", "[SERVFALA]\nTIPOSAPI=start\nDIR=start\n");
  }
  void TearDown() override {
    drive_D_.reset();
    SetStartDirectory("");
  }
  // A path on the test's drive D:.
  std::string D(std::string_view rest) const { return (*drive_D_)(rest); }
  std::optional<zb::testing::DriveFolder> drive_D_;
  testing::SettingsLayers layers_;
};

TEST_F(LayeredSettings, TheUsersKeysWinTheRestIsShipped) {
  layers_.WriteShipped("ZELBAR.INI",
                       "[ZELBAR]\nPGMZELBAR=c:\\prog\n[SERVFALA]\nTIPOSAPI=3\nVOZ=1\n"
                       "[BRAILLE]\nMODO=0\n");
  // "VOZ=" is present but empty, so it hides the shipped 1, whereas the absent TIPOSAPI is still
  // read from the shipped file.
  layers_.WriteUser("ZELBAR.INI", "[BRAILLE]\nMODO=1\n[SERVFALA]\nVOZ=\nDIR=@\\som\n");
  EXPECT_EQ(ReadSetting("BRAILLE", "MODO"), "1");
  EXPECT_EQ(ReadSetting("SERVFALA", "TIPOSAPI"), "3");
  EXPECT_EQ(ReadSetting("SERVFALA", "VOZ"), "");  // empty in the user's file
  // The program folder comes from the shipped file.
  EXPECT_EQ(ReadSetting("SERVFALA", "DIR"), "c:\\prog\\som");
}

TEST_F(LayeredSettings, EitherLayersFileIsTheWindowsFoldersFile) {
  // Neither layer has one: StartDirectory's.
  layers_.MakeUserFolder();
  EXPECT_EQ(ReadSetting("SERVFALA", "TIPOSAPI"), "start");
  // Only the shipped one, under an empty configuration folder.
  layers_.WriteShipped("zelbar.ini", "[SERVFALA]\nTIPOSAPI=3\n");
  EXPECT_EQ(ReadSetting("SERVFALA", "TIPOSAPI"), "3");
  // The start folder's file does have DIR, but it is not a third layer: once the Windows folder
  // has a file, a missing key is empty.
  EXPECT_EQ(ReadSetting("SERVFALA", "DIR"), "");
  // Only the user's one.
  std::filesystem::remove(layers_.Shipped() / "zelbar.ini");
  layers_.WriteUser("ZELBAR.INI", "[SERVFALA]\nDIR=mine\n");
  EXPECT_EQ(ReadSetting("SERVFALA", "DIR"), "mine");
  EXPECT_EQ(ReadSetting("SERVFALA", "TIPOSAPI"), "");
}

TEST_F(LayeredSettings, AWindowsFolderNamedOutrightIsNotLayered) {
  layers_.WriteShipped("ZELBAR.INI", "[SERVFALA]\nTIPOSAPI=3\n");
  layers_.WriteUser("ZELBAR.INI", "[BRAILLE]\nMODO=1\n");
  // The variable points at the user's folder, so the shipped TIPOSAPI=3 must no longer be seen
  // behind it.
  zb::testing::SetEnv("ZELBAR_WINDIR", layers_.User().string());
  EXPECT_EQ(ReadSetting("BRAILLE", "MODO"), "1");
  EXPECT_EQ(ReadSetting("SERVFALA", "TIPOSAPI"), "");
  // This fixture's TearDown does not clear the variable, and later layered tests need it unset.
  zb::testing::UnsetEnv("ZELBAR_WINDIR");
}

TEST(StartDirectory, HasNoTrailingBackslash) {
  SetStartDirectory("C:\\qelmar\\");
  EXPECT_EQ(StartDirectory(), "C:\\qelmar");
  SetStartDirectory("C:\\");
  EXPECT_EQ(StartDirectory(), "C:");
  // A drive root is the case where the current folder itself ends in a backslash, so recording it
  // has to trim as SetStartDirectory does.
  ASSERT_TRUE(platform::SetCurrentFolder("Z:\\"));
  RecordStartDirectory();
  EXPECT_EQ(StartDirectory(), "Z:");
  SetStartDirectory("");
}

}  // namespace
}  // namespace zb
