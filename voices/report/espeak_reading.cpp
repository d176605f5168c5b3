#include "voices/report/espeak_reading.h"

#include <espeak-ng/speak_lib.h>

namespace zb::report {
namespace {

// Names are separated by this character (bits 8 to 23 of the phoneme mode);
// bit 1 clear asks for espeak's ASCII names.
constexpr char kSeparator = '|';
constexpr int kPhonemeMode = kSeparator << 8;

}  // namespace

bool EspeakReader::Open() {
  if (open_) return true;
  if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0) < 0) return false;
  open_ = espeak_SetVoiceByName("pt-br") == EE_OK;
  return open_;
}

std::vector<std::string> EspeakReader::Phonemes(const std::string& utf8_text) const {
  std::vector<std::string> names;
  if (!open_) return names;
  const void* text = utf8_text.c_str();
  // Each call translates up to a clause boundary and moves the pointer on;
  // it becomes null at the end.
  while (text != nullptr) {
    const char* out = espeak_TextToPhonemes(&text, espeakCHARS_UTF8, kPhonemeMode);
    if (out == nullptr) break;
    std::string name;
    for (const char* p = out;; ++p) {
      const char c = *p;
      if (c == kSeparator || c == ' ' || c == '\0') {
        if (!name.empty()) names.push_back(name);
        name.clear();
        if (c == '\0') break;
      } else {
        name += c;
      }
    }
  }
  return names;
}

}  // namespace zb::report
