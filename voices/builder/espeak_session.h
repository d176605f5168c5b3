// Speaks phoneme strings and short texts with libespeak-ng's Brazilian
// Portuguese voice at a flat pitch into memory, with the phoneme events
// espeak-ng reports. espeak-ng is a process-wide library, so there is one
// session at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "voices/builder/result.h"

namespace zb::voices {

// One phoneme as espeak-ng reports it: its mnemonic (without stress marks)
// and where it starts.
struct PhonemeMark {
  std::string name;
  int millisecond = 0;
};

struct Rendering {
  std::vector<int16_t> samples;  // signed 16-bit mono
  int sample_rate = 0;
  std::vector<PhonemeMark> phonemes;
};

// The samples of a rendering scaled to the range -1..1.
std::vector<float> Samples(const Rendering& rendering);

// The text of espeak-ng's pt-BR voice file with a steady pitch: no flutter
// and a pitch range of zero, so every recording shares one F0 and units join
// without jumps. espeak-ng speaks it at F0 = pitch - 9 Hz.
std::string FlatVoiceFileText(std::string_view pt_br_voice, int pitch);

// The installed pt-BR voice file of espeak-ng (empty when it is not found).
std::filesystem::path InstalledPtBrVoiceFile();

// Writes the flat voice file into work_folder (created when missing) and
// gives back its path.
Result<std::filesystem::path> WriteFlatVoiceFile(const std::filesystem::path& work_folder,
                                                 int pitch);

class EspeakSession {
 public:
  // Starts espeak-ng with the voice file and a speed in words per minute.
  // The file may be in any folder; its own name must suit espeak-ng
  // (EspeakVoiceFileNameProblem, voices/builder/espeak_voice_file.h).
  static Result<EspeakSession> Start(const std::filesystem::path& voice_file, int words_per_minute);
  // Writes the flat voice file into work_folder and starts with it.
  static Result<EspeakSession> StartFlat(const std::filesystem::path& work_folder, int pitch,
                                         int words_per_minute);

  EspeakSession(EspeakSession&& other) noexcept;
  EspeakSession& operator=(EspeakSession&&) = delete;
  EspeakSession(const EspeakSession&) = delete;
  EspeakSession& operator=(const EspeakSession&) = delete;
  ~EspeakSession();

  // Speaks UTF-8 text; text inside [[ ]] is read as espeak-ng phonemes.
  Rendering Speak(std::string_view input);
  // Speaks espeak-ng phoneme mnemonics (written without the [[ ]]).
  Rendering SpeakPhonemes(std::string_view mnemonics);
  void SetWordsPerMinute(int words_per_minute);

 private:
  explicit EspeakSession(int sample_rate) : sample_rate_(sample_rate) {}

  int sample_rate_ = 0;  // 0 once moved from: nothing to terminate
};

}  // namespace zb::voices
