// The engine's rules file ".nrl" on any text, then the sample text's tokens
// transcribed with it (and the test voice's exceptions), and the file's
// first characters as one more word.
#include "fuzz/fuzz_support.h"
#include "fuzz/test_voice.h"
#include "tts/letters.h"
#include "tts/normalise.h"
#include "tts/prosody.h"
#include "tts/stress.h"
#include "tts/transcribe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zb::tts;
  static const CodedTokenList tokens = [] {
    ProsodySettings prosody;
    prosody.LoadProsody(zb::fuzz::TestVoiceFile(".pro"));
    AbbreviationDictionary abbreviations;
    return AssignIntonation(
        TokeniseForProsody(NormaliseText(zb::fuzz::kSampleText, abbreviations), prosody), prosody,
        true);
  }();
  const std::string_view text = zb::fuzz::AsText(data, size);
  PronunciationData pronunciation;
  pronunciation.LoadPronunciationData(zb::fuzz::WriteScratch("v.nrl", text),
                                      zb::fuzz::TestVoiceFile(".exc"));
  TranscribeTokens(tokens, pronunciation);
  const std::string word = Cp1252Upper(text.substr(0, 40));
  PhonemeList lines;
  TranscribeWord(word, FindStressedLetter(word), pronunciation.rules(), lines);
  return 0;
}
