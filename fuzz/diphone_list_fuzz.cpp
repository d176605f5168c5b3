// The voice's diphone list ".dfn" on any text, then the sample text's
// phoneme lines timed with it, at a few speeds and pitches.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "fuzz/test_voice.h"
#include "tts/normalise.h"
#include "tts/prosody.h"
#include "tts/timing.h"
#include "tts/transcribe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zb::tts;
  static ProsodySettings prosody;
  static const PhonemeList phonemes = [] {
    prosody.LoadProsody(zb::fuzz::TestVoiceFile(".pro"));
    AbbreviationDictionary abbreviations;
    abbreviations.LoadAbbreviations(zb::fuzz::TestVoiceFile(".abr"));
    PronunciationData pronunciation;
    pronunciation.LoadPronunciationData(zb::fuzz::TestVoiceFile(".nrl"),
                                        zb::fuzz::TestVoiceFile(".exc"));
    return TranscribeTokens(
        AssignIntonation(
            TokeniseForProsody(NormaliseText(zb::fuzz::kSampleText, abbreviations), prosody),
            prosody, true),
        pronunciation);
  }();
  const std::string_view text = zb::fuzz::AsText(data, size);
  PhonemeTiming timing;
  timing.LoadDiphoneList(zb::fuzz::WriteScratch("v.dfn", text));
  timing.HasDiphone(text.substr(0, 16));
  timing.HasDiphone("a-b");
  timing.BuildPhonemeLines(phonemes, prosody, 1.0, 1.0);
  timing.BuildPhonemeLines(phonemes, prosody, 0.5, 2.0);
  // The file's own lines as phoneme lines too.
  PhonemeList own;
  zb::fuzz::ForEachPiece(text, "\n", zb::fuzz::UnendedLast::kKept, [&](std::string_view line) {
    own.emplace_back(line);
    return own.size() < 200;
  });
  timing.BuildPhonemeLines(own, prosody, 1.0, 1.0);
  return 0;
}
