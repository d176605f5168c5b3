// The engine's language stages run on a text a sentence at a time, so that
// the first sentence is heard while the later ones are still to be read.
//
// A text is cut after a ".", "!" or "?" that a blank follows, where the
// next word begins (a letter or a digit) and at least two characters are
// left. A sentence end is already a boundary of every stage: normalisation
// reads no further than the blank; the tokens start every sentence with
// the boundary token "[--]"; intonation looks at one token on either side,
// and gets that context from the neighbouring sentences; transcription and
// timing start afresh after the boundary token's pause and word end. What
// the cuts could still change is joined back: the repeated boundary token
// and the pause that transcription ends every list with. A sentence whose
// tokens do not end with the boundary token (its point was an
// abbreviation's) is read together with the next one. So the sentences'
// lines, one after the other, are the lines of the whole text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tts/dictionaries.h"
#include "tts/lists.h"
#include "tts/prosody.h"
#include "tts/timing.h"
#include "tts/transcribe.h"

namespace zb::tts {

// The engine's tables and factors the stages run with.
struct EngineStages {
  const AbbreviationDictionary& abbreviations;
  const ProsodySettings& prosody;
  const PronunciationData& pronunciation;
  PhonemeTiming& timing;
  double duration_factor = 1.0;
  double pitch_factor = 1.0;
};

// Where the text after `from` is cut next: the start of the next sentence,
// or the text's size when there is none.
size_t NextSentenceStart(std::string_view text, size_t from);

class SentenceLines {
 public:
  SentenceLines(std::string_view text, EngineStages stages);

  // The phoneme lines of the next sentence (possibly none); nothing once
  // the text is done.
  std::optional<PhoLineList> Next();
  // Whether the lines Next gave last are the text's last.
  bool Done() const { return done_; }

 private:
  bool ReadSentence();
  const std::string& Token(size_t index) const { return tokens_[index - first_]; }

  std::string_view text_;
  EngineStages stages_;
  size_t pos_ = 0;            // where the next sentence starts in the text
  size_t first_ = 0;          // the whole text's token number of tokens_[0]
  size_t next_ = 0;           // first token of the next sentence to speak
  TokenList tokens_;          // from two tokens before next_ to the last read
  std::vector<size_t> ends_;  // where each read sentence's tokens end
  bool done_ = false;
};

}  // namespace zb::tts
