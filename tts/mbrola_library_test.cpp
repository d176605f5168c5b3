/*
 * Runs the binding against fake synthesizer libraries, mostly by pointing ZELBAR_LIBPATH at their
 * folder before loading. Results are checked against the dynamic loader itself, through dlsym,
 * dladdr and a non-loading dlopen, as well as against the binding's own answers.
 */
#include "tts/mbrola_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tts/testing/fake_mbrola_control.h"

namespace zb::tts {
namespace {

namespace fs = std::filesystem;
using testing::kFakeMbrola22Folder;
using testing::kFakeMbrolaFolder;

// RTLD_NOLOAD gives a handle only if the file is already in memory. That handle counts as one more
// hold, so it is closed again to keep the check from pinning the library.
bool StillLoaded(const fs::path& file) {
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

// The file an address lies in.
fs::path FileOf(void* address) {
  // dladdr returns 0 for an address in no loaded object, which gives an empty path here.
  Dl_info info{};
  return dladdr(address, &info) && info.dli_fname ? fs::path(info.dli_fname) : fs::path();
}

class MbrolaBinding : public ::testing::Test {
 protected:
  // The binding's record and the environment outlast a test, so both are reset or the next test
  // would start with this one's library.
  void TearDown() override {
    UnloadMbrolaLibrary();
    unsetenv("ZELBAR_LIBPATH");
  }
};

TEST_F(MbrolaBinding, ResolvesAllTwentyThreeEntryPointsByName) {
  setenv("ZELBAR_LIBPATH", kFakeMbrolaFolder.c_str(), 1);
  ASSERT_TRUE(LoadMbrolaLibrary());
  EXPECT_TRUE(MbrolaLibraryLoaded());
  // Opening the same file again gives the library already loaded, so dlsym's addresses can be
  // compared directly with the binding's.
  void* own = dlopen((kFakeMbrolaFolder / "libmbrola.so").c_str(), RTLD_NOW);
  ASSERT_NE(own, nullptr);
  for (size_t i = 0; i < kMbrolaEntryPoints.size(); ++i) {
    EXPECT_EQ(MbrolaEntryPoint(i), dlsym(own, kMbrolaEntryPoints[i])) << kMbrolaEntryPoints[i];
  }
  const MbrolaCalls& mbr = Mbrola();
  EXPECT_EQ(reinterpret_cast<void*>(mbr.init), dlsym(own, "init_MBR"));
  EXPECT_EQ(reinterpret_cast<void*>(mbr.write), dlsym(own, "write_MBR"));
  EXPECT_EQ(reinterpret_cast<void*>(mbr.flush), dlsym(own, "flush_MBR"));
  EXPECT_EQ(reinterpret_cast<void*>(mbr.read), dlsym(own, "read_MBR"));
  EXPECT_EQ(reinterpret_cast<void*>(mbr.close), dlsym(own, "close_MBR"));
  EXPECT_EQ(reinterpret_cast<void*>(mbr.reset), dlsym(own, "reset_MBR"));
  EXPECT_EQ(reinterpret_cast<void*>(mbr.last_error), dlsym(own, "lastError_MBR"));
  EXPECT_EQ(reinterpret_cast<void*>(mbr.set_no_error), dlsym(own, "setNoError_MBR"));
  dlclose(own);
}

TEST_F(MbrolaBinding, ALibraryWithTwentyTwoOfTheNamesIsRejectedAndFreed) {
  const fs::path file = kFakeMbrola22Folder / "libmbrola.so";
  // A missing file would also make the load fail, so the fixture must be there for the rejection
  // to mean that a name is lacking.
  ASSERT_TRUE(fs::exists(file));
  setenv("ZELBAR_LIBPATH", kFakeMbrola22Folder.c_str(), 1);
  EXPECT_FALSE(LoadMbrolaLibrary());
  EXPECT_FALSE(MbrolaLibraryLoaded());
  EXPECT_FALSE(StillLoaded(file));
  EXPECT_EQ(Mbrola().init, nullptr);
  for (size_t i = 0; i < kMbrolaEntryPoints.size(); ++i) EXPECT_EQ(MbrolaEntryPoint(i), nullptr);
}

TEST_F(MbrolaBinding, UnloadFreesTheLibraryAndForgetsItsAddresses) {
  const fs::path file = kFakeMbrolaFolder / "libmbrola.so";
  setenv("ZELBAR_LIBPATH", kFakeMbrolaFolder.c_str(), 1);
  ASSERT_TRUE(LoadMbrolaLibrary());
  // Loading again keeps one hold on the library, not two.
  ASSERT_TRUE(LoadMbrolaLibrary());
  EXPECT_TRUE(StillLoaded(file));
  UnloadMbrolaLibrary();
  EXPECT_FALSE(MbrolaLibraryLoaded());
  // Had the second load added a hold, this single unload would leave the file in memory.
  EXPECT_FALSE(StillLoaded(file));
  EXPECT_EQ(Mbrola().read, nullptr);
  EXPECT_EQ(MbrolaEntryPoint(0), nullptr);
  UnloadMbrolaLibrary();  // nothing loaded: nothing happens
  EXPECT_FALSE(MbrolaLibraryLoaded());
}

TEST_F(MbrolaBinding, WithoutTheVariableTheBuildsOwnSynthesizerIsFound) {
  unsetenv("ZELBAR_LIBPATH");
  // Entry point 0 serves as a sample address, from which the file that was really loaded is found.
  ASSERT_TRUE(LoadMbrolaLibrary());
  // The tests run in build/tests; the installation's library folder is
  // build/lib.
  EXPECT_EQ(fs::weakly_canonical(FileOf(MbrolaEntryPoint(0))),
            fs::weakly_canonical(fs::path(ZELBAR_TEST_BUILD_DIR) / "lib" / "libmbrola.so"));
}

}  // namespace
}  // namespace zb::tts
