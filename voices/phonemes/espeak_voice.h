// Drives libespeak-ng's Brazilian Portuguese voice at a flat pitch and hands
// back the audio with the phoneme events that espeak reports.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zb::voicebuild {

struct PhoneEvent {
  std::string name;  // espeak mnemonic, without stress marks
  double ms = 0;     // start of the phone in the output
};

struct Utterance {
  std::vector<float> samples;  // at sampleRate, full scale 1.0
  int sampleRate = 22050;
  std::vector<PhoneEvent> events;
};

// One process-wide espeak session (the library keeps global state).
class EspeakVoice {
 public:
  // Writes a copy of the pt-BR voice with flutter off and a fixed pitch into
  // workFolder and selects it. Throws std::runtime_error when espeak fails.
  EspeakVoice(const std::filesystem::path& workFolder, int pitch, int rate);
  ~EspeakVoice();
  EspeakVoice(const EspeakVoice&) = delete;
  EspeakVoice& operator=(const EspeakVoice&) = delete;

  // Speaks espeak phoneme mnemonics (written without the [[ ]]).
  Utterance SpeakPhonemes(const std::string& mnemonics);
  // Speaks UTF-8 text.
  Utterance SpeakText(const std::string& text);
};

}  // namespace zb::voicebuild
