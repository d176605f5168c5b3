// The settings-file reader on any file text, section, key and buffer size:
// the lookup over the text, and the same through a file on disk.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "platform/system/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string section = in.ConsumeRandomLengthString(32);
  const std::string key = in.ConsumeRandomLengthString(32);
  const std::string fallback = in.ConsumeRandomLengthString(32);
  const size_t buffer = in.ConsumeIntegralInRange<size_t>(0, 300);
  const bool from_file = in.ConsumeBool();
  const std::string contents = in.ConsumeRemainingBytesAsString();

  std::string value;
  if (from_file) {
    const auto file = zb::fuzz::WriteScratch("profile.ini", contents);
    value = zb::platform::ReadProfileString(section, key, fallback, buffer,
                                            zb::fuzz::WindowsPath(file));
  } else {
    value = zb::platform::LookupProfileString(contents, section, key, fallback, buffer);
  }
  // The buffer's last byte is the terminating zero.
  if (value.size() + (buffer == 0 ? 0 : 1) > buffer) std::abort();
  return 0;
}
