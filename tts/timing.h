// Phoneme timing and pitch: the last stage of the engine turns phoneme lines
// into the lines of a synthesizer phoneme file, "symbol duration [position
// frequency]". Durations come from the prosody file, lengthened after the
// stress mark and shortened before it in long words, and the last syllable
// before a pause is lengthened as a phrase's end; pitch targets come from
// each token's intonation code. Where the voice lacks the diphone between
// two phonemes, a short pause or glide goes between them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tts/lists.h"
#include "tts/prosody.h"

namespace zb::tts {

// The base duration of a phoneme in milliseconds: the first duration-table
// entry with exactly that name, or 100.
int PhonemeDuration(std::string_view phoneme, const ProsodySettings& prosody);

class PhonemeTiming {
 public:
  // Length kept of the phoneme registers.
  static constexpr size_t kMaxPhonemeLength = 255;

  // Reads the voice's diphone list: each line (trimmed; empty lines and
  // those beginning with "!", "*" or ";" dropped) gives the diphone of its
  // first two names, "first-second". False when the file cannot be read;
  // the list is then empty.
  bool LoadDiphoneList(const std::filesystem::path& file);
  void ReleaseDiphoneList() { diphones_.clear(); }
  // Whether the voice has a diphone "first-second", ignoring ASCII case.
  bool HasDiphone(std::string_view name) const;
  size_t diphone_count() const { return diphones_.size(); }

  // The stage. durationFactor and pitchFactor scale every duration and
  // every frequency. The phoneme of the last line of one call is still the
  // current phoneme at the start of the next.
  PhoLineList BuildPhonemeLines(const PhonemeList& lines, const ProsodySettings& prosody,
                                double durationFactor, double pitchFactor);

  const std::string& current_phoneme() const { return current_phoneme_; }

 private:
  // Adds "_ 50" or "y 50" to out when the diphone from the previous to the
  // current phoneme is missing; then the current phoneme becomes the
  // previous one unless the line about to be added is empty.
  void JoinFiller(std::string_view line, PhoLineList& out);

  std::vector<std::string> diphones_;  // sorted ignoring ASCII case
  std::string previous_phoneme_ = "_";
  std::string current_phoneme_;
};

}  // namespace zb::tts
