// NormaliseText on any text, with the test voice's abbreviations.
#include "fuzz/fuzz_support.h"
#include "fuzz/test_voice.h"
#include "tts/normalise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const zb::tts::AbbreviationDictionary abbreviations = [] {
    zb::tts::AbbreviationDictionary a;
    a.LoadAbbreviations(zb::fuzz::TestVoiceFile(".abr"));
    return a;
  }();
  zb::tts::NormaliseText(zb::fuzz::AsText(data, size), abbreviations);
  return 0;
}
