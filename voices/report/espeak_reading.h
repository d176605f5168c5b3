// Words read by espeak-ng's Brazilian Portuguese voice through its library
// (espeak_TextToPhonemes), as its own phoneme names: the comparison baseline
// of the language report.
#pragma once

#include <string>
#include <vector>

namespace zb::report {

class EspeakReader {
 public:
  // Starts the library without sound output and selects the pt-br voice.
  // False when either fails.
  bool Open();

  // The phoneme names of a UTF-8 text, in order; a stress mark ("'" primary,
  // "," secondary) stays in front of the name it marks.
  std::vector<std::string> Phonemes(const std::string& utf8_text) const;

 private:
  bool open_ = false;
};

}  // namespace zb::report
