// One line of phoneme input: "symbol duration [position pitch]...", where
// the duration is in milliseconds and each pitch target is a position in
// percent of the phoneme and a frequency in hertz. ";" starts a comment,
// a line starting with "#" flushes, a blank line says nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zb::phosynth {

struct PitchTarget {
  double percent = 0;  // 0..100 of the phoneme's duration
  double hertz = 0;
};

struct PhoLine {
  enum class Kind { kNothing, kFlush, kPhoneme, kMalformed };
  Kind kind = Kind::kNothing;
  std::string symbol;
  double milliseconds = 0;
  std::vector<PitchTarget> targets;
  // Set when the line is faulty. A kPhoneme with an error still has a valid
  // duration and is rendered as silence of that length; kMalformed has none.
  std::string error;
};

// Longest duration a phoneme line may ask for (about 2.8 hours); beyond it
// sample counts would overflow.
constexpr double kMaxPhonemeMs = 1e7;

PhoLine ParsePhoLine(std::string_view line);

// The runs of text between blanks (space, tab, CR, LF, form feed, vertical
// tab).
std::vector<std::string_view> Fields(std::string_view text);

}  // namespace zb::phosynth
