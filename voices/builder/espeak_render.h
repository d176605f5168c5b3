// Speaks phoneme strings and short texts with libespeak-ng into memory, for
// the voice builder. espeak-ng is a process-wide library, so there is one
// renderer at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zb::voices {

// One phoneme as espeak-ng reports it: its mnemonic and where it starts.
struct PhonemeMark {
  std::string name;
  int millisecond = 0;
};

struct Rendering {
  std::vector<int16_t> samples;  // signed 16-bit mono
  int sample_rate = 0;
  std::vector<PhonemeMark> phonemes;
};

// The text of espeak-ng's pt-BR voice file with a steady pitch: no flutter
// and a pitch range of zero, so every recording shares one F0 and units join
// without jumps.
std::string FlatVoiceFileText(std::string_view pt_br_voice, int pitch);

// The installed pt-BR voice file of espeak-ng (empty when it is not found).
std::filesystem::path InstalledPtBrVoiceFile();

class EspeakRenderer {
 public:
  // Starts espeak-ng with the voice file and a speed in words per minute.
  // The file may be in any folder; its own name must suit espeak-ng
  // (EspeakVoiceFileNameProblem, voices/espeak_voice_file.h), like "zbflat".
  // ok() tells whether that worked; error() says why not.
  EspeakRenderer(const std::filesystem::path& voice_file, int words_per_minute);
  ~EspeakRenderer();
  EspeakRenderer(const EspeakRenderer&) = delete;
  EspeakRenderer& operator=(const EspeakRenderer&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  // Speaks UTF-8 text; text inside [[ ]] is read as espeak-ng phonemes.
  Rendering Render(std::string_view input);
  void SetWordsPerMinute(int words_per_minute);

 private:
  bool ok_ = false;
  std::string error_;
  int sample_rate_ = 0;
};

}  // namespace zb::voices
