// Words read by the engine's own stages with a voice's data files: the
// reading under test in the language report.
#pragma once

#include <filesystem>
#include <string>

#include "tts/dictionaries.h"
#include "tts/prosody.h"
#include "tts/transcribe.h"
#include "voices/report/reading.h"

namespace zb::report {

class EngineReader {
 public:
  // Loads folder/base.nrl, .exc, .abr and .pro. False when one of them
  // cannot be loaded.
  bool Open(const std::filesystem::path& folder, const std::string& base);

  // The phones of a Windows-1252 text as TranscribeTokens writes them, marks
  // removed, with the first stress mark as the stressed phone; "s2" is
  // written "s", the sound it stands for inside a word.
  Reading Read(const std::string& text) const;

 private:
  tts::AbbreviationDictionary abbreviations_;
  tts::ProsodySettings prosody_;
  tts::PronunciationData pronunciation_;
};

// The phones of phoneme lines (TranscribeTokens' output): marker, pause and
// empty lines are skipped, ">" and "¨" removed.
Reading ReadingOfPhonemeLines(const tts::PhonemeList& lines);

}  // namespace zb::report
