// TranslateToUnits on any text, with the shipped rules and exceptions.
#include <cstdlib>

#include "diphone/translate.h"
#include "fuzz/fuzz_support.h"

// libFuzzer calls this once before the first input, so the rules stay loaded for the whole run.
// Missing files abort at once instead of letting every input run without them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const auto folder = zb::fuzz::ShippedData() / "qelmar" / "som" / "difones";
  if (!zb::diphone::LoadDiphoneRules(folder / "regras.rgr") ||
      !zb::diphone::LoadDiphoneExceptions(folder / "portug.exc")) {
    std::fprintf(stderr, "translate_fuzz: the shipped rules are not in %s\n", folder.c_str());
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zb::diphone::TranslateToUnits(zb::fuzz::AsText(data, size));
  return 0;
}
