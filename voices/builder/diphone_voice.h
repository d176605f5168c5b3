// The diphone synthesizer's voice: the unit inventories, the letter
// recordings and the number words, rendered from espeak-ng's pt-BR voice in
// the formats the synthesizer and the recorded-voice output read (8-bit
// unsigned mono at 11025 samples a second).
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "voices/builder/result.h"

namespace zb::voices {

struct DiphoneVoiceOptions {
  std::filesystem::path work, letters, diphones;
  // Each inventory's name and the espeak-ng speed (words per minute) it is
  // rendered at.
  std::vector<std::pair<std::string, int>> inventories;
  int words_wpm = 170;  // for the letter names and number words
};

Status RenderDiphoneVoice(DiphoneVoiceOptions options);

}  // namespace zb::voices
