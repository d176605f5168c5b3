/*
 * Checks path resolution against real temporary folders, with drive letters mapped to them through
 * environment variables. Windows-style text goes in, and the resulting system path or current
 * folder is compared. The drive variables are read again at each lookup, but the current drive and
 * each drive's current folder belong to the process and outlast a test, so a test sets a folder
 * before it relies on a relative path.
 */
#include "platform/system/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/system/folders.h"
#include "tests/temp_folder.h"

namespace zb::platform {
namespace {

namespace fs = std::filesystem;
using zb::testing::TempFolder;

// Maps a drive letter to a folder for one test.
class DriveMap {
 public:
  // The letter must be upper case, because DriveFolder looks the variable up under the upper-case
  // letter.
  DriveMap(char drive, const fs::path& folder) : name_(std::string("ZELBAR_DRIVE_") + drive) {
    setenv(name_.c_str(), folder.c_str(), 1);
  }
  // Removes the variable without bringing back an earlier value: C: and Z: return to their
  // defaults, other letters become unmapped.
  ~DriveMap() { unsetenv(name_.c_str()); }

 private:
  std::string name_;
};

TEST(Paths, DriveLettersMapToFoldersWithEitherSeparatorAndAnyCase) {
  TempFolder d;
  d.Write("Som/Letras/_65.wav", "x");
  DriveMap map('D', d.path());
  const fs::path expected = d / "Som/Letras/_65.wav";
  // Doubled separators yield no empty names, and "x" followed by ".." cancels out before the disk
  // is consulted, so no folder x has to exist.
  for (const char* path : {"d:\\som\\letras\\_65.WAV", "D:/SOM/Letras/_65.wav",
                           "d:\\\\som//letras\\_65.wav", "D:\\som\\.\\x\\..\\letras\\_65.wav"}) {
    EXPECT_EQ(ResolvePath(path), expected) << path;
  }
  // The part that does not exist is kept as written, below what does.
  EXPECT_EQ(ResolvePath("d:\\SOM\\Novo\\x.wav"), d / "Som/Novo/x.wav");
  unsetenv("ZELBAR_DRIVE_Q");
  EXPECT_FALSE(ResolvePath("q:\\x.wav"));
  EXPECT_FALSE(ResolvePath(""));
}

TEST(Paths, DriveCIsTheDataRootAndZTheSystemRoot) {
  TempFolder root;
  setenv("ZELBAR_DATA", root.path().c_str(), 1);
  // A variable set in the environment would win over the defaults tested here.
  unsetenv("ZELBAR_DRIVE_C");
  unsetenv("ZELBAR_DRIVE_Z");
  EXPECT_EQ(DriveFolder('c'), root.path());
  EXPECT_EQ(ResolvePath("c:\\qelmar\\som"), root / "qelmar/som");
  EXPECT_EQ(ResolvePath("Z:\\tmp"), fs::path("/tmp"));
  unsetenv("ZELBAR_DATA");
}

TEST(Paths, ExactNameFirstThenCaseFreeMatchIncludingAccents) {
  TempFolder d;
  d.Write("Nome.txt", "upper");
  d.Write("nome.txt", "lower");
  d.Write("ação.wav", "accented");
  DriveMap map('D', d.path());
  EXPECT_EQ(ResolvePath("d:\\nome.txt"), d / "nome.txt");
  EXPECT_EQ(ResolvePath("d:\\Nome.txt"), d / "Nome.txt");
  // Both files match without regard to case and neither exactly; "N" (0x4E) sorts before "n"
  // (0x6E), so the result does not depend on the order the folder is listed in.
  EXPECT_EQ(ResolvePath("d:\\NOME.TXT"), d / "Nome.txt");  // first in name order
  EXPECT_EQ(ResolvePath("d:\\A\xC7\xC3O.WAV"), d / "ação.wav");
  EXPECT_TRUE(SameNameIgnoringCase("\xE7\xE3o \x9A", "\xC7\xC3O \x8A"));
  // These codes lie 0x20 apart, as the accented letter pairs do, so folding case by that distance
  // alone would wrongly make them equal.
  EXPECT_FALSE(SameNameIgnoringCase("\xF7", "\xD7"));  // division and multiplication signs
}

TEST(Paths, EachDriveKeepsItsCurrentFolder) {
  TempFolder d, e;
  fs::create_directories(d / "a/sub");
  fs::create_directories(e / "B");
  DriveMap map_d('D', d.path());
  DriveMap map_e('E', e.path());

  ASSERT_TRUE(SetCurrentFolder("D:\\a"));
  EXPECT_EQ(CurrentDrive(), 'D');
  EXPECT_EQ(CurrentFolder(), "D:\\a");
  EXPECT_EQ(ResolvePath("x.wav"), d / "a/x.wav");  // no drive: the current drive
  ASSERT_TRUE(SetCurrentFolder("sub"));            // relative to the current folder
  EXPECT_EQ(CurrentFolder(), "D:\\a\\sub");

  // The folder on disk is "B", but the current folder keeps the name as written, hence "E:\b"
  // below.
  ASSERT_TRUE(SetCurrentFolder("e:\\b"));
  EXPECT_EQ(CurrentDrive(), 'E');
  EXPECT_EQ(CurrentFolderOfDrive('d'), "D:\\a\\sub");
  EXPECT_EQ(ResolvePath("D:y.wav"), d / "a/sub/y.wav");  // drive-relative
  EXPECT_EQ(ResolvePath("\\z.wav"), e / "z.wav");        // root of the current drive

  // The folder is checked before anything is stored, so a failure leaves both the drive and its
  // folder alone.
  EXPECT_FALSE(SetCurrentFolder("D:\\missing"));
  EXPECT_EQ(CurrentFolder(), "E:\\b");
  ASSERT_TRUE(SetCurrentFolder("d:"));  // only switches drive
  EXPECT_EQ(CurrentFolder(), "D:\\a\\sub");
  ASSERT_TRUE(SetCurrentFolder("..\\.."));
  EXPECT_EQ(CurrentFolder(), "D:\\");

  unsetenv("ZELBAR_DRIVE_Q");
  EXPECT_FALSE(SetCurrentDrive('q'));
  EXPECT_TRUE(SetCurrentDrive('e'));
  EXPECT_EQ(CurrentFolder(), "E:\\b");
}

// As on the desktop, ".." at a drive's root stays at the root, whatever the
// drive and however the path reaches it.
TEST(Paths, DotDotNeverClimbsAboveADrivesRoot) {
  TempFolder above;
  // This file really exists above the root, so a path that climbed out would find it; the expected
  // one below the root does not exist and is appended as written.
  above.Write("secret.txt", "outside");
  fs::create_directories(above / "root/sub");
  const fs::path root = above / "root";
  for (char drive : {'C', 'D', 'M', 'Z'}) {
    SCOPED_TRACE(drive);
    DriveMap map(drive, root);
    const std::string d(1, drive);
    for (const std::string& path :
         {d + ":\\..\\secret.txt", d + ":/../secret.txt", d + ":\\..\\..\\..\\secret.txt",
          d + ":\\sub\\..\\..\\secret.txt", d + ":\\sub\\..\\..\\sub\\..\\..\\secret.txt"}) {
      EXPECT_EQ(ResolvePath(path), root / "secret.txt") << path;
    }
    // From "sub" the first ".." removes that name and further ones find nothing left to remove.
    ASSERT_TRUE(SetCurrentFolder(d + ":\\sub"));
    EXPECT_EQ(ResolvePath(d + ":..\\..\\secret.txt"), root / "secret.txt");
    EXPECT_EQ(ResolvePath("..\\..\\..\\secret.txt"), root / "secret.txt");
    ASSERT_TRUE(SetCurrentFolder(d + ":\\..\\.."));
    EXPECT_EQ(CurrentFolder(), d + ":\\");
    EXPECT_EQ(ResolvePath(d + ":\\.."), root);
    EXPECT_EQ(ResolvePath(d + ":\\..\\"), root);
    // A zero byte would cut the name to ".." below the system.
    using namespace std::string_literals;
    // The s suffix keeps the bytes from the zero on; a plain literal would end there and arrive as
    // an ordinary path to the root, which resolves.
    EXPECT_FALSE(ResolvePath(d + ":\\..\0\\secret.txt"s));
    EXPECT_FALSE(SetCurrentFolder(d + ":\\sub\\..\0"s));
  }
}

TEST(Paths, LinuxPathsHaveAWindowsFormOnTheClosestDrive) {
  TempFolder d;
  fs::create_directories(d / "pasta");
  DriveMap map('D', d.path());
  // Z: at its default "/" holds this path too, but D:'s folder has more elements and wins. The
  // file need not exist: only its folder was made.
  EXPECT_EQ(WindowsPathOf(d / "pasta/ação.wav"), "D:\\pasta\\a\xE7\xE3o.wav");
  EXPECT_EQ(WindowsPathOf(d.path()), "D:\\");
  unsetenv("ZELBAR_DRIVE_Z");
  EXPECT_EQ(WindowsPathOf("/usr/share"), "Z:\\usr\\share");
}

}  // namespace
}  // namespace zb::platform
