// The engine's abbreviations file ".abr" on any text; a text made of the
// file's words, each followed by a point, is normalised with it.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "fuzz/test_voice.h"
#include "tts/dictionaries.h"
#include "tts/normalise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zb::tts;
  const std::string_view text = zb::fuzz::AsText(data, size);
  AbbreviationDictionary abbreviations;
  abbreviations.LoadAbbreviations(zb::fuzz::WriteScratch("v.abr", text));
  if (abbreviations.size() > AbbreviationDictionary::kMaxEntries) std::abort();
  std::string sample;
  std::string word;
  for (char c : text.substr(0, 2000)) {
    if (c == ' ' || c == '=' || c == '\n' || c == '\r' || c == '\t') {
      if (!word.empty()) {
        abbreviations.LookupAbbreviation(word);
        sample += word + ". ";
      }
      word.clear();
    } else {
      word += c;
    }
  }
  NormaliseText(sample, abbreviations);
  NormaliseText(zb::fuzz::kSampleText, abbreviations);
  return 0;
}
