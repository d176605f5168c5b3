// Test support: the engine's Portuguese data as the build lays it into the
// data root, read with the stages' own loaders.
#pragma once

#include <filesystem>
#include <string>

#include "tts/dictionaries.h"
#include "tts/lists.h"
#include "tts/normalise.h"
#include "tts/prosody.h"
#include "tts/timing.h"
#include "tts/transcribe.h"
#include "voices/check/test_dirs.h"

namespace zb::engine_data {

// The folder of the database and the data files (c:\qelmar\zuvratts\);
// ZELBAR_BUILD_DIR, when set, names another build.
inline std::filesystem::path DataFolder() {
  return voices::DataRootDir() / "qelmar/zuvratts";
}

inline std::filesystem::path DataFile(const std::string& extension) {
  return DataFolder() / ("portug" + extension);
}

// The five files loaded as the engine loads them at start.
struct ShippedVoice {
  tts::PronunciationData pronunciation;
  tts::AbbreviationDictionary abbreviations;
  tts::ProsodySettings prosody;
  tts::PhonemeTiming timing;
  bool loaded = false;

  ShippedVoice() {
    loaded = pronunciation.LoadPronunciationData(DataFile(".nrl"), DataFile(".exc")) &&
             abbreviations.LoadAbbreviations(DataFile(".abr")) &&
             prosody.LoadProsody(DataFile(".pro")) && timing.LoadDiphoneList(DataFile(".dfn"));
  }

  // A Windows-1252 text through the stages up to the coded tokens.
  tts::CodedTokenList Intonation(const std::string& text) const {
    return tts::AssignIntonation(
        tts::TokeniseForProsody(tts::NormaliseText(text, abbreviations), prosody), prosody, true);
  }
  tts::PhonemeList Phonemes(const std::string& text) const {
    return tts::TranscribeTokens(Intonation(text), pronunciation);
  }
  tts::PhoLineList PhoLines(const std::string& text) {
    return timing.BuildPhonemeLines(Phonemes(text), prosody, 1.0, 1.0);
  }
};

}  // namespace zb::engine_data
