// PlayWordList on any words, with number-word recordings of any contents in
// the letter folder, through the record device on the virtual clock.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <filesystem>

#include "console_link/testing/fake_console.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/recording.h"
#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"
#include "sound/wav_player.h"
#include "speech/recorded_voice.h"

namespace {

// Built on first call and kept, so the setup and every input work in the same folder.
const std::filesystem::path& Letters() {
  static const std::filesystem::path folder = zb::fuzz::ScratchFolder() / "letras";
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zb::platform::UseVirtualClock();
  zb::testing::FakeConsoleReset();
  zb::WavPlayerInitialise();
  // std::ofstream creates no folders, so without this the recordings below would silently not be
  // written.
  std::filesystem::create_directories(Letters());
  zb::SetLetterFolder(zb::fuzz::WindowsPath(Letters()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kWords[] = {"zero", "um",  "dois",      "tres",     "e",
                                       "mil",  "cem", "dezessete", "milh\xE3o"};
  FuzzedDataProvider in(data, size);
  zb::fuzz::StartNewRecording();
  // Recordings left by the previous input would make this one's result depend on it. If the folder
  // can't be opened, the iterator is already at its end and nothing is removed.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Letters(), ec)) {
    std::filesystem::remove(entry.path(), ec);
  }
  // A word drawn twice keeps only its last contents, since opening the stream truncates the file;
  // 4 draws may leave 1 file.
  const int recordings = in.ConsumeIntegralInRange<int>(0, 4);
  for (int i = 0; i < recordings; ++i) {
    const char* word = kWords[in.ConsumeIntegralInRange<size_t>(0, std::size(kWords) - 1)];
    const std::string contents = in.ConsumeRandomLengthString(70000);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // playing starts.
    std::ofstream(Letters() / zb::NumberWordFileName(word), std::ios::binary) << contents;
  }
  // Takes whatever input is left, so it must follow the other draws.
  zb::PlayWordList(in.ConsumeRemainingBytesAsString());
  while (zb::WavePlaying()) zb::WaitForWindowMessage();
  zb::StopWave();
  return 0;
}
