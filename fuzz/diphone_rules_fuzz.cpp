// The diphone translator's rules file "regras.rgr" on any text, then a
// sample text and the file's own text translated with those rules.
#include "diphone/translate.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/test_voice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = zb::fuzz::AsText(data, size);
  const auto file = zb::fuzz::WriteScratch("regras.rgr", text);
  zb::diphone::RuleTranslator translator;
  translator.LoadRules(file);
  translator.TranslateToUnits(zb::fuzz::kSampleText);
  translator.TranslateToUnits(text.substr(0, 512));
  translator.ReleaseRules();
  return 0;
}
