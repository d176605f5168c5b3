// ReadSetting on any program folder and any value with "@"s: the settings
// file in a Windows folder of the fuzzer's own holds both.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "speech/settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("ZELBAR_WINDIR", zb::fuzz::ScratchFolder().c_str(), 1);
  return 0;
}

namespace {

// A value stays on one line of the file.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string start = OneLine(in.ConsumeRandomLengthString(64));
  const std::string program = OneLine(in.ConsumeRandomLengthString(300));
  const std::string value = OneLine(in.ConsumeRandomLengthString(300));
  const std::string rest = in.ConsumeRemainingBytesAsString();
  zb::SetStartDirectory(start);
  zb::fuzz::WriteScratch(
      "ZELBAR.INI", "[ZELBAR]\nPGMZELBAR=" + program + "\n[FUZZ]\nVALOR=" + value + "\n" + rest);
  const std::string read = zb::ReadSetting("FUZZ", "VALOR");
  // Each "@" of a value of at most 254 bytes grows by a folder of at most 254.
  if (read.size() > 254 * 255) std::abort();
  zb::ReadSetting("", "PGMZELBAR");
  return 0;
}
