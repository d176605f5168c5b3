// The engine's whole chain of stages on any text, with the voice's files
// loaded once: NormaliseText, TokeniseForProsody, AssignIntonation,
// TranscribeTokens and BuildPhonemeLines.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "fuzz/test_voice.h"
#include "tts/normalise.h"
#include "tts/prosody.h"
#include "tts/timing.h"
#include "tts/transcribe.h"

namespace {

struct Voice {
  zb::tts::AbbreviationDictionary abbreviations;
  zb::tts::ProsodySettings prosody;
  zb::tts::PronunciationData pronunciation;
  zb::tts::PhonemeTiming timing;
};

// The static is built during the first input and then shared by all later ones. It is handed out
// by plain reference, so a stage that changed it would carry that change into the next input.
Voice& LoadedVoice() {
  static Voice voice = [] {
    using zb::fuzz::TestVoiceFile;
    Voice v;
    v.abbreviations.LoadAbbreviations(TestVoiceFile(".abr"));
    if (!v.prosody.LoadProsody(TestVoiceFile(".pro")) ||
        !v.pronunciation.LoadPronunciationData(TestVoiceFile(".nrl"), TestVoiceFile(".exc")) ||
        !v.timing.LoadDiphoneList(TestVoiceFile(".dfn"))) {
      std::abort();
    }
    return v;
  }();
  return voice;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zb::tts;
  Voice& v = LoadedVoice();
  const std::string text = NormaliseText(zb::fuzz::AsText(data, size), v.abbreviations);
  // Both calls must get the same prosody settings, since the second works on the tokens the first
  // made with them.
  const CodedTokenList coded =
      AssignIntonation(TokeniseForProsody(text, v.prosody), v.prosody, true);
  // The lines are dropped; the run only shows that the chain gets through any text.
  v.timing.BuildPhonemeLines(TranscribeTokens(coded, v.pronunciation), v.prosody, 1.0, 1.0);
  return 0;
}
