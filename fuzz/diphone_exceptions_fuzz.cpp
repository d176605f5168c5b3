// The diphone translator's exceptions file "portug.exc" on any text, with
// the shipped rules; the file's own text is translated too, so that its
// keys are looked up.
#include <cstdlib>

#include "diphone/translate.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/test_voice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zb::diphone::RuleTranslator translator = [] {
    zb::diphone::RuleTranslator t;
    t.LoadRules(zb::fuzz::ShippedData() / "qelmar" / "som" / "difones" / "regras.rgr");
    return t;
  }();
  const std::string_view text = zb::fuzz::AsText(data, size);
  const auto file = zb::fuzz::WriteScratch("portug.exc", text);
  translator.LoadExceptions(file);
  if (translator.exceptions().size() > zb::diphone::kMaxDiphoneExceptions) std::abort();
  translator.TranslateToUnits(zb::fuzz::kSampleText);
  translator.TranslateToUnits(text.substr(0, 1024));
  return 0;
}
