// The prosody file ".pro" on any text, then the sample text tokenised,
// coded (patterns on and off), transcribed and timed with it.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "fuzz/test_voice.h"
#include "tts/normalise.h"
#include "tts/prosody.h"
#include "tts/timing.h"
#include "tts/transcribe.h"

// The normalised sample text, pronunciation data and diphone list don't depend on the input, so
// the first call builds them and later calls reuse them. The prosody settings are fresh for each
// input, and tokenising and the stages after it run again because they depend on them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zb::tts;
  static const std::string text = [] {
    AbbreviationDictionary abbreviations;
    abbreviations.LoadAbbreviations(zb::fuzz::TestVoiceFile(".abr"));
    return NormaliseText(zb::fuzz::kSampleText, abbreviations);
  }();
  static const PronunciationData pronunciation = [] {
    PronunciationData p;
    p.LoadPronunciationData(zb::fuzz::TestVoiceFile(".nrl"), zb::fuzz::TestVoiceFile(".exc"));
    return p;
  }();
  static PhonemeTiming timing = [] {
    PhonemeTiming t;
    t.LoadDiphoneList(zb::fuzz::TestVoiceFile(".dfn"));
    return t;
  }();
  ProsodySettings prosody;
  // A refused file ends the run here, before any stage uses the settings.
  if (!prosody.LoadProsody(zb::fuzz::WriteScratch("v.pro", zb::fuzz::AsText(data, size)))) {
    return 0;
  }
  const TokenList tokens = TokeniseForProsody(text, prosody);
  // The result is dropped; only the coding with patterns on goes on to be transcribed and timed.
  AssignIntonation(tokens, prosody, false);
  const CodedTokenList coded = AssignIntonation(tokens, prosody, true);
  timing.BuildPhonemeLines(TranscribeTokens(coded, pronunciation), prosody, 1.0, 1.0);
  return 0;
}
