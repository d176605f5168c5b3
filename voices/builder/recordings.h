// The recorded words of the voice: the spoken name of every character that
// has one (files _<code>.wav) and the number words the number reader joins
// (files _um.wav ... _trilhoe.wav), with _zero and _MENOS.
#pragma once

#include <string>
#include <vector>

namespace zb::voices {

struct Recording {
  std::string file_stem;  // file name without ".wav", e.g. "_65"
  std::string spoken;     // UTF-8 input for espeak-ng; [[ ]] holds phonemes
};

// One file per Windows-1252 code with a spoken name: 32-126, 161-220 and
// 224-252 (these take the name of the code 32 lower).
std::vector<Recording> LetterRecordings();

// The number words in the file names of the number reader, plus _MENOS.
std::vector<Recording> WordRecordings();

}  // namespace zb::voices
