/*
 * Tests the library search on Windows, where a name is kept as asked and gains at most ".dll".
 * Copies of a probe library are loaded from temporary folders named in ZELBAR_LIBPATH or in the
 * library name itself. The system's module table then shows whether a copy is still loaded.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/system/folders.h"
#include "platform/system/library.h"
#include "platform/system/paths.h"
#include "platform/system/testing/environment.h"
#include "tests/temp_folder.h"

namespace zb::platform {
namespace {

namespace fs = std::filesystem;
using zb::testing::TempFolder;

// The probe library as the build made it.
const fs::path kProbe = ZB_PROBE_LIBRARY;

// Clears ZELBAR_LIBPATH around each test, since it would change where the next one searches.
class WindowsLibraryLoading : public ::testing::Test {
 protected:
  void SetUp() override { zb::testing::UnsetEnv("ZELBAR_LIBPATH"); }
  void TearDown() override { zb::testing::UnsetEnv("ZELBAR_LIBPATH"); }

  fs::path Install(const fs::path& folder, const std::string& name) {
    fs::create_directories(folder);
    fs::copy_file(kProbe, folder / name, fs::copy_options::overwrite_existing);
    return folder / name;
  }

  static int Answer(const Library& library) {
    auto answer = reinterpret_cast<int (*)()>(library.Symbol("zb_probe_answer"));
    // A missing symbol gives -1, which cannot pass for the expected 42.
    return answer ? answer() : -1;
  }

  TempFolder dir_;
};

TEST_F(WindowsLibraryLoading, TheNameAskedIsTheFileName) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"mbrola.dll", {"mbrola.dll"}},
      {"MBROLA.DLL", {"MBROLA.DLL"}},
      {"mbrola", {"mbrola.dll"}},  // the system adds .dll
      {"c:\\qelmar\\mbrola.dll", {"mbrola.dll"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(LibraryFileNames(c.name), c.files) << c.name;
}

TEST_F(WindowsLibraryLoading, SearchesTheLibraryPathThenTheProgramsFolder) {
  // Semicolons separate the folders because a colon belongs to the drive letter; the empty entry
  // between the two is dropped.
  zb::testing::SetEnv("ZELBAR_LIBPATH", "C:\\um;;D:\\dois\\");
  const fs::path bin = ExecutablePath().parent_path();
  EXPECT_EQ(LibrarySearchFolders(),
            (std::vector<fs::path>{PathFromCp1252("C:\\um"), PathFromCp1252("D:\\dois\\"), bin}));
}

TEST_F(WindowsLibraryLoading, LoadsFromTheFirstFolderThatHasItAndFreesIt) {
  // Folder "a" exists but lacks the probe, so the search has to go on to "b".
  Install(dir_ / "a", "other.dll");
  const fs::path second = Install(dir_ / "b", "Probe.dll");
  zb::testing::SetEnv("ZELBAR_LIBPATH", Cp1252OfPath(dir_ / "a") + ";" + Cp1252OfPath(dir_ / "b"));
  {
    auto library = Library::Load("PROBE.DLL");
    ASSERT_TRUE(library);
    EXPECT_EQ(Answer(*library), 42);
    EXPECT_TRUE(fs::equivalent(library->File(), second));  // names ignore case
    EXPECT_FALSE(library->Symbol("zb_no_such_symbol"));
    // GetModuleHandleW adds no reference, so asking does not keep the library loaded.
    EXPECT_NE(::GetModuleHandleW(second.c_str()), nullptr);
  }
  EXPECT_EQ(::GetModuleHandleW(second.c_str()), nullptr);  // freed with the object
  EXPECT_FALSE(Library::Load("absent.dll"));
}

TEST_F(WindowsLibraryLoading, ANameWithAFolderIsLookedForThereOnly) {
  const fs::path file = Install(dir_ / "Libs", "probe.dll");
  const auto folder = WindowsPathOf(dir_ / "Libs");
  ASSERT_TRUE(folder);
  auto library = Library::Load(*folder + "\\PROBE.dll");
  ASSERT_TRUE(library);
  EXPECT_EQ(Answer(*library), 42);
  // This names the parent of "Libs", which holds no probe.dll.
  EXPECT_FALSE(Library::Load(*folder + "\\..\\probe.dll"));
  // A file that is found but is no library must end as nothing loaded.
  dir_.Write("broken.dll", "not a library");
  zb::testing::SetEnv("ZELBAR_LIBPATH", Cp1252OfPath(dir_.path()));
  EXPECT_FALSE(Library::Load("broken.dll"));
}

}  // namespace
}  // namespace zb::platform
