/*
 * Checks the binding against fake libraries picked through ZELBAR_LIBPATH and against the build's
 * own library. Tests set or clear the variable before loading, then compare the binding's
 * addresses with what LoadedLibrary reports, or ask whether a file is still loaded. The record
 * under test and the variable are shared by the whole process, so the fixture resets both after
 * each test.
 */
#include "tts/mbrola_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "phosynth/testing/loaded_library.h"
#include "platform/system/testing/environment.h"
#include "tts/testing/fake_mbrola_control.h"

namespace zb::tts {
namespace {

namespace fs = std::filesystem;
using testing::kFakeMbrola22Folder;
using testing::kFakeMbrolaFolder;

using testing::kMbrolaFile;
using zb::testing::LoadedLibrary;

bool StillLoaded(const fs::path& file) {
  return LoadedLibrary::IsLoaded(file);
}

// The file an address lies in.
fs::path FileOf(void* address) {
  return LoadedLibrary::FileOf(address);
}

class MbrolaBinding : public ::testing::Test {
 protected:
  void TearDown() override {
    UnloadMbrolaLibrary();
    zb::testing::UnsetEnv("ZELBAR_LIBPATH");
  }
};

TEST_F(MbrolaBinding, ResolvesAllTwentyThreeEntryPointsByName) {
  zb::testing::SetEnv("ZELBAR_LIBPATH", kFakeMbrolaFolder.string());
  ASSERT_TRUE(LoadMbrolaLibrary());
  EXPECT_TRUE(MbrolaLibraryLoaded());
  // This second hold gives an independent lookup. The addresses agree only when both holds refer
  // to the same loaded copy of the file.
  const LoadedLibrary own(kFakeMbrolaFolder / kMbrolaFile);
  ASSERT_TRUE(own.Loaded()) << own.Error();
  for (size_t i = 0; i < kMbrolaEntryPoints.size(); ++i) {
    EXPECT_EQ(MbrolaEntryPoint(i), own.Symbol(kMbrolaEntryPoints[i])) << kMbrolaEntryPoints[i];
  }
  // The loop above covers the lookup by index; these checks catch a typed pointer bound to the
  // wrong name, such as flush taking the address of read.
  const MbrolaCalls& mbr = Mbrola();
  EXPECT_EQ(reinterpret_cast<void*>(mbr.init), own.Symbol("init_MBR"));
  EXPECT_EQ(reinterpret_cast<void*>(mbr.write), own.Symbol("write_MBR"));
  EXPECT_EQ(reinterpret_cast<void*>(mbr.flush), own.Symbol("flush_MBR"));
  EXPECT_EQ(reinterpret_cast<void*>(mbr.read), own.Symbol("read_MBR"));
  EXPECT_EQ(reinterpret_cast<void*>(mbr.close), own.Symbol("close_MBR"));
  EXPECT_EQ(reinterpret_cast<void*>(mbr.reset), own.Symbol("reset_MBR"));
  EXPECT_EQ(reinterpret_cast<void*>(mbr.last_error), own.Symbol("lastError_MBR"));
  EXPECT_EQ(reinterpret_cast<void*>(mbr.set_no_error), own.Symbol("setNoError_MBR"));
}

TEST_F(MbrolaBinding, ALibraryWithTwentyTwoOfTheNamesIsRejectedAndFreed) {
  const fs::path file = kFakeMbrola22Folder / kMbrolaFile;
  // Without this check a missing file would also make the load fail, and the test would pass
  // without trying the 22 names.
  ASSERT_TRUE(fs::exists(file));
  zb::testing::SetEnv("ZELBAR_LIBPATH", kFakeMbrola22Folder.string());
  EXPECT_FALSE(LoadMbrolaLibrary());
  EXPECT_FALSE(MbrolaLibraryLoaded());
  EXPECT_FALSE(StillLoaded(file));
  EXPECT_EQ(Mbrola().init, nullptr);
  for (size_t i = 0; i < kMbrolaEntryPoints.size(); ++i) EXPECT_EQ(MbrolaEntryPoint(i), nullptr);
}

TEST_F(MbrolaBinding, UnloadFreesTheLibraryAndForgetsItsAddresses) {
  const fs::path file = kFakeMbrolaFolder / kMbrolaFile;
  zb::testing::SetEnv("ZELBAR_LIBPATH", kFakeMbrolaFolder.string());
  ASSERT_TRUE(LoadMbrolaLibrary());
  // Loading again keeps one hold on the library, not two.
  ASSERT_TRUE(LoadMbrolaLibrary());
  EXPECT_TRUE(StillLoaded(file));
  UnloadMbrolaLibrary();
  EXPECT_FALSE(MbrolaLibraryLoaded());
  // One unload has to be enough after two loads; this fails if the second load left the first hold
  // in place.
  EXPECT_FALSE(StillLoaded(file));
  EXPECT_EQ(Mbrola().read, nullptr);
  EXPECT_EQ(MbrolaEntryPoint(0), nullptr);
  UnloadMbrolaLibrary();  // nothing loaded: nothing happens
  EXPECT_FALSE(MbrolaLibraryLoaded());
}

TEST_F(MbrolaBinding, WithoutTheVariableTheBuildsOwnSynthesizerIsFound) {
  zb::testing::UnsetEnv("ZELBAR_LIBPATH");
  // A successful load does not show which file was found, so the path is taken from an address
  // inside the library. Both paths are made canonical, so links and dots in them do not matter.
  ASSERT_TRUE(LoadMbrolaLibrary());
  // The tests run in build/tests; the installation's library folder is
  // build/lib (on Windows the library is beside the programs, in build/bin).
  EXPECT_EQ(fs::weakly_canonical(FileOf(MbrolaEntryPoint(0))),
            fs::weakly_canonical(testing::kBuiltMbrolaFolder / kMbrolaFile));
}

}  // namespace
}  // namespace zb::tts
