/*
 * Tests the Linux library search and the lifetime of a loaded library with real files. Copies of
 * one probe library are put under chosen names in a temporary folder, ZELBAR_LIBPATH or a mapped
 * drive leads the search there, and the dynamic loader is asked whether a copy is still loaded.
 * The environment and the current folder belong to the whole process, so each change has to be
 * undone before the next test.
 */
#include "platform/system/library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/system/folders.h"
#include "tests/temp_folder.h"

namespace zb::platform {
namespace {

namespace fs = std::filesystem;
using zb::testing::TempFolder;

// The probe library as the build made it.
const fs::path kProbe = ZB_PROBE_LIBRARY;

// Starts each test without ZELBAR_LIBPATH and clears afterwards the variables the tests set, so
// that no search folder or drive leaks into another test.
class LibraryLoading : public ::testing::Test {
 protected:
  void SetUp() override { unsetenv("ZELBAR_LIBPATH"); }
  void TearDown() override {
    unsetenv("ZELBAR_LIBPATH");
    unsetenv("ZELBAR_DRIVE_D");
  }

  // A copy of the probe library under a name of the test's choice.
  fs::path Install(const fs::path& folder, const std::string& name) {
    fs::create_directories(folder);
    fs::copy_file(kProbe, folder / name, fs::copy_options::overwrite_existing);
    return folder / name;
  }

  static int Answer(const Library& library) {
    auto answer = reinterpret_cast<int (*)()>(library.Symbol("zb_probe_answer"));
    // A missing symbol gives -1, which fails the comparison with 42 where calling a null pointer
    // would crash.
    return answer ? answer() : -1;
  }

  static bool StillLoaded(const fs::path& file) {
    // RTLD_NOLOAD gives a handle only when the file is loaded already. That handle counts as one
    // more reference, so it must be closed, or the check itself would keep the library loaded.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
  }

  TempFolder dir_;
};

TEST_F(LibraryLoading, AWindowsNameStandsForTwoSharedLibraryNames) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* name;
    Names files;
  };
  // The last three names have no file name left once the folder and ".dll" are taken off, and so
  // stand for no file.
  const Case cases[] = {
      {"mbrola.dll", {"libmbrola.so", "mbrola.so"}},
      {"MBROLA.DLL", {"libmbrola.so", "mbrola.so"}},
      {"mbrola", {"libmbrola.so", "mbrola.so"}},  // the desktop adds .dll
      {"c:\\qelmar\\mbrola.dll", {"libmbrola.so", "mbrola.so"}},
      {"voz.so", {"voz.so"}},
      {"", {}},
      {".dll", {}},
      {"c:\\qelmar\\", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(LibraryFileNames(c.name), c.files) << c.name;
}

TEST_F(LibraryLoading, FoldersComeFromTheVariableThenTheProgramThenTheInstallation) {
  // The empty entries, between the two colons and after the last, must vanish, while "/dois/"
  // keeps its closing slash.
  setenv("ZELBAR_LIBPATH", "/um::/dois/:", 1);
  const fs::path bin = ExecutablePath().parent_path();
  // The tests run from the build tree, whose data lies beside bin.
  EXPECT_EQ(LibrarySearchFolders(),
            (std::vector<fs::path>{"/um", "/dois/", bin, bin.parent_path() / "lib"}));
  unsetenv("ZELBAR_LIBPATH");
  EXPECT_EQ(LibrarySearchFolders(), (std::vector<fs::path>{bin, bin.parent_path() / "lib"}));
}

TEST_F(LibraryLoading, AnInstalledProgramOrModuleFindsItsPrefix) {
  const struct {
    const char* folder;
    const char* prefix;
  } cases[] = {
      {"/usr/bin", "/usr"},
      {"/home/ana/.local/bin", "/home/ana/.local"},
      {"/usr/lib/speech-dispatcher-modules", "/usr"},
      {"/usr/lib/x86_64-linux-gnu/speech-dispatcher-modules", "/usr"},
      {"/opt/z/lib/aarch64-linux-gnu/speech-dispatcher-modules", "/opt/z"},
      // Only the module folder's own name counts.
      {"/srv/speech-dispatcher-modules", "/"},
      {"/usr/libexec/speech-dispatcher-modules", "/usr"},
      {"/usr/share/speech-dispatcher-modules/x", "/usr/share/speech-dispatcher-modules"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InstallationPrefixOf(c.folder), fs::path(c.prefix)) << c.folder;
  }
}

TEST_F(LibraryLoading, LoadsTheFirstCandidateOfTheFirstFolderThatHasOne) {
  const fs::path second = Install(dir_ / "b", "libprobe.so");
  Install(dir_ / "b", "probe.so");
  const fs::path only_plain = Install(dir_ / "c", "PROBE.SO");
  // Folder "a" is never created, so the search must pass over a missing folder. In "b" both forms
  // exist, and the "lib" one has to win.
  setenv("ZELBAR_LIBPATH", ((dir_ / "a").string() + ":" + (dir_ / "b").string()).c_str(), 1);
  {
    auto library = Library::Load("probe.dll");
    ASSERT_TRUE(library);
    EXPECT_EQ(library->File(), second);
    EXPECT_EQ(Answer(*library), 42);
    EXPECT_EQ(library->Symbol("no_such_name"), nullptr);
    EXPECT_TRUE(StillLoaded(second));
  }
  // Freed with its object.
  EXPECT_FALSE(StillLoaded(second));

  // The second form of the name, matched without regard to case.
  setenv("ZELBAR_LIBPATH", (dir_ / "c").c_str(), 1);
  // The name gives "libprobe.so", which folder "c" lacks, and then "probe.so", which matches
  // PROBE.SO; File() reports the spelling on disk.
  auto library = Library::Load("Probe.DLL");
  ASSERT_TRUE(library);
  EXPECT_EQ(library->File(), only_plain);
}

TEST_F(LibraryLoading, AMovedLibraryIsFreedOnceByItsLastOwner) {
  const fs::path file = Install(dir_.path(), "libprobe.so");
  setenv("ZELBAR_LIBPATH", dir_.path().c_str(), 1);
  std::optional<Library> kept;
  {
    auto library = Library::Load("probe.dll");
    ASSERT_TRUE(library);
    // The inner optional still holds a Library after the move, and its destructor runs at the
    // closing brace. The file stays loaded only because the move cleared that handle.
    kept = std::move(library);
  }
  ASSERT_TRUE(kept);
  EXPECT_EQ(Answer(*kept), 42);
  EXPECT_TRUE(StillLoaded(file));
  kept.reset();
  EXPECT_FALSE(StillLoaded(file));
}

TEST_F(LibraryLoading, NeverLooksInTheCurrentFolder) {
  // The name is used by no other test, so only a look in the current folder could find it.
  Install(dir_.path(), "libprobehere.so");
  const fs::path before = fs::current_path();
  fs::current_path(dir_.path());
  // Empty entries of the variable do not stand for the current folder either.
  for (const char* list : {"", ":", "::"}) {
    setenv("ZELBAR_LIBPATH", list, 1);
    EXPECT_FALSE(Library::Load("probehere.dll")) << "'" << list << "'";
  }
  unsetenv("ZELBAR_LIBPATH");
  EXPECT_FALSE(Library::Load("probehere.dll"));
  // The checks above are EXPECTs, which do not leave the test on failure, so this line is still
  // reached.
  fs::current_path(before);
}

TEST_F(LibraryLoading, ANameWithAFolderIsLookedForThereOnly) {
  const fs::path file = Install(dir_ / "Libs", "libprobe.so");
  // Drive d: now stands for the temporary folder, so "d:\libs" has to find "Libs" there without
  // regard to case.
  setenv("ZELBAR_DRIVE_D", dir_.path().c_str(), 1);
  auto library = Library::Load("d:\\libs\\probe.dll");
  ASSERT_TRUE(library);
  EXPECT_EQ(library->File(), file);
  // Not in the variable's folders when a folder is named.
  setenv("ZELBAR_LIBPATH", (dir_ / "Libs").c_str(), 1);
  // The variable's folder does hold the library, so falling back to the search folders would load
  // it and fail this check.
  EXPECT_FALSE(Library::Load("d:\\other\\probe.dll"));
  EXPECT_FALSE(Library::Load("q:\\libs\\probe.dll"));  // an unmapped drive
}

TEST_F(LibraryLoading, AMissingOrBrokenLibraryIsNotLoaded) {
  setenv("ZELBAR_LIBPATH", dir_.path().c_str(), 1);
  EXPECT_FALSE(Library::Load("zb_no_such_library.dll"));
  // This file exists and passes the regular file check, so it is dlopen that must refuse it.
  dir_.Write("libbroken.so", "not a shared library");
  EXPECT_FALSE(Library::Load("broken.dll"));
  EXPECT_FALSE(Library::Load(""));
}

}  // namespace
}  // namespace zb::platform
