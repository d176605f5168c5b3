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
  zb::fuzz::ForEachPiece(text.substr(0, 2000), " =\n\r\t", zb::fuzz::UnendedLast::kDropped,
                         [&](std::string_view word) {
                           if (!word.empty()) {
                             abbreviations.LookupAbbreviation(word);
                             sample += std::string(word) + ". ";
                           }
                           return true;
                         });
  NormaliseText(sample, abbreviations);
  NormaliseText(zb::fuzz::kSampleText, abbreviations);
  return 0;
}
