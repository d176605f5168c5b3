// Phoneme lines of any text written to the synthesizer with the shipped
// database loaded once, then flushed and read (the first 30 seconds).
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "phosynth/phosynth.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const auto db = zb::fuzz::ShippedData() / "qelmar" / "zuvratts" / "br4";
  if (init_MBR(db.c_str()) != 0) {
    std::fprintf(stderr, "pho_lines_fuzz: cannot load %s\n", db.c_str());
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  reset_MBR();
  setNoError_MBR(data[0] & 1);
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  write_MBR(text.c_str());
  flush_MBR();
  short buffer[4096];
  for (int total = 0; total < 30 * 16000;) {
    const int n =
        (data[0] & 2) ? readtype_MBR(buffer, 4096, (data[0] >> 2) & 3) : read_MBR(buffer, 4096);
    if (n <= 0) break;
    total += n;
  }
  char message[256];
  lastErrorStr_MBR(message, sizeof message);
  return 0;
}
