// The voice's prosody file and the two stages that use it between text
// normalisation and transcription: the text is cut into tokens that carry a
// two-letter word class, and each token gets a three-digit intonation code
// chosen by the file's patterns from its own class and its neighbours'.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tts/lists.h"

namespace zb::tts {

class ProsodySettings {
 public:
  static constexpr size_t kMaxDurations = 100;
  static constexpr size_t kMaxClasses = 1000;
  static constexpr size_t kMaxPatterns = 300;
  static constexpr int kDefaultHertz = 230;

  struct Duration {
    std::string phoneme;  // up to 2 characters, case kept
    int milliseconds = 0;
  };
  struct WordClass {
    std::string word;        // upper case
    std::string word_class;  // up to 2 characters, upper case
  };
  struct Pattern {
    // Class fields of the previous, current and next token, up to 3
    // characters each; an empty field matches any class.
    std::string prev, cur, next;
    std::string code;  // three characters: digits, the first may be "?"
  };

  // Reads the sections [DURAÇÃO], [CHAVES] and [PROSÓDIA], each found from
  // the start of the file, in place of what was held. An error is shown in a
  // message box and makes the load fail; a duration that is not a number only
  // warns and counts as 100.
  bool LoadProsody(const std::filesystem::path& file);

  // The class of a word (upper-cased for the search), or the empty text.
  std::string LookupWordClass(std::string_view word) const;

  // Base durations in file order.
  const std::vector<Duration>& durations() const { return durations_; }
  // Intonation patterns in file order.
  const std::vector<Pattern>& patterns() const { return patterns_; }
  // HERTZ: the base pitch.
  int hertz() const { return hertz_; }
  // TABHERTZ: the pitch levels of the code digits 0 to 9, in percent of the
  // base pitch; zero until a file sets them.
  const std::array<int, 10>& pitch_levels() const { return pitch_levels_; }

 private:
  bool ReadDurations(const std::vector<std::string>& lines);
  bool ReadClasses(const std::vector<std::string>& lines);
  bool ReadPatterns(const std::vector<std::string>& lines);

  std::vector<Duration> durations_;
  std::vector<WordClass> classes_;  // sorted by word in byte order
  std::vector<Pattern> patterns_;
  int hertz_ = kDefaultHertz;
  std::array<int, 10> pitch_levels_{};
};

// Cuts a normalised text into the TokenList "[" + class + "]" + text: words
// with their class (or "XX"), single non-letters with the character twice
// as class, runs of points as "[.-].", and "[--]" at the start and after
// each "!", "." or "?".
TokenList TokeniseForProsody(std::string_view text, const ProsodySettings& prosody);

// Gives every token its intonation code, "code|text". With the patterns off,
// or when none matches, the code is "555"; a code "?xy" takes the level that
// ended the code before it.
CodedTokenList AssignIntonation(const TokenList& tokens, const ProsodySettings& prosody,
                                bool patterns_on);

}  // namespace zb::tts
