// The tests' hold on the stand-in synthesizer library (fake_mbrola.cpp):
// the same file the engine loads, opened here too, so its record of calls
// and its options outlive the engine's own loading and freeing.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "phosynth/testing/loaded_library.h"

namespace zb::tts::testing {

// Folders holding the synthesizer's file (libmbrola.so, on Windows
// mbrola.dll): the full fake, and one that lacks an entry point.
inline const std::filesystem::path kFakeMbrolaFolder = ZB_FAKE_MBROLA_DIR;
inline const std::filesystem::path kFakeMbrola22Folder = ZB_FAKE_MBROLA22_DIR;
// The build's own synthesizer is in build/lib, on Windows beside the
// programs in build/bin.
#if defined(_WIN32)
inline constexpr const char* kMbrolaFile = "mbrola.dll";
inline const std::filesystem::path kBuiltMbrolaFolder = ZELBAR_TEST_BUILD_DIR "/bin";
#else
inline constexpr const char* kMbrolaFile = "libmbrola.so";
inline const std::filesystem::path kBuiltMbrolaFolder = ZELBAR_TEST_BUILD_DIR "/lib";
#endif

class FakeMbrola {
 public:
  FakeMbrola() : library_(kFakeMbrolaFolder / kMbrolaFile) {
    if (!library_.Loaded())
      ADD_FAILURE() << "cannot open the fake synthesizer: " << library_.Error();
    Reset();
  }
  FakeMbrola(const FakeMbrola&) = delete;
  FakeMbrola& operator=(const FakeMbrola&) = delete;

  void Reset() { Call<void (*)()>("FakeMbrReset")(); }
  void SetInitAnswer(int answer) { Call<void (*)(int)>("FakeMbrSetInitAnswer")(answer); }
  void SetHoldUntilFlush(bool hold) { Call<void (*)(int)>("FakeMbrSetHoldUntilFlush")(hold); }
  void SetReadLimit(int samples) { Call<void (*)(int)>("FakeMbrSetReadLimit")(samples); }
  void SetOverAnswer(int samples) { Call<void (*)(int)>("FakeMbrSetOverAnswer")(samples); }

  // Every call so far, e.g. "init_MBR(br4)", "write_MBR(a 10\r\n)",
  // "read_MBR(16000)=160", "lastError_MBR".
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    const int n = Call<int (*)()>("FakeMbrCallCount")();
    for (int i = 0; i < n; ++i) calls.emplace_back(Call<const char* (*)(int)>("FakeMbrCall")(i));
    return calls;
  }
  // The calls that start with prefix.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> some;
    for (const std::string& c : Calls()) {
      if (c.starts_with(prefix)) some.push_back(c);
    }
    return some;
  }

 private:
  template <typename F>
  F Call(const char* name) const {
    void* address = library_.Symbol(name);
    if (!address) {
      // Nothing of the test can be trusted without its controls.
      std::fprintf(stderr, "the fake synthesizer lacks %s\n", name);
      std::abort();
    }
    return reinterpret_cast<F>(address);
  }

  zb::testing::LoadedLibrary library_;
};

}  // namespace zb::tts::testing
