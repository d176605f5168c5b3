#include "tts/sentence_lines.h"

#include <algorithm>

#include "tts/letters.h"
#include "tts/normalise.h"

namespace zb::tts {
namespace {

// The token the tokeniser puts at the start and after each sentence mark.
constexpr std::string_view kBoundary = "[--]";

bool IsSentenceMark(char c) {
  return c == '.' || c == '!' || c == '?';
}

}  // namespace

size_t NextSentenceStart(std::string_view text, size_t from) {
  const size_t n = text.size();
  for (size_t i = from; i + 1 < n; ++i) {
    if (!IsSentenceMark(text[i]) || text[i + 1] != ' ') continue;
    size_t next = i + 1;
    while (next < n && text[next] == ' ') ++next;
    // A single character left would be read by its name.
    if (next + 2 <= n && (IsWordLetter(text[next]) || IsDigit(text[next]))) return next;
  }
  return n;
}

SentenceLines::SentenceLines(std::string_view text, EngineStages stages)
    : text_(text), stages_(stages) {}

bool SentenceLines::ReadSentence() {
  if (pos_ >= text_.size()) return false;
  size_t end = NextSentenceStart(text_, pos_);
  TokenList tokens;
  for (;;) {
    tokens = TokeniseForProsody(
        NormaliseText(text_.substr(pos_, end - pos_), stages_.abbreviations), stages_.prosody);
    if (end == text_.size() || tokens.back() == kBoundary) break;
    end = NextSentenceStart(text_, end);  // no sentence end after all: read on
  }
  // The boundary token that starts this sentence already ends the one before.
  const bool joined = first_ + tokens_.size() > 0;
  tokens_.insert(tokens_.end(), tokens.begin() + (joined ? 1 : 0), tokens.end());
  ends_.push_back(first_ + tokens_.size());
  pos_ = end;
  return true;
}

std::optional<PhoLineList> SentenceLines::Next() {
  if (done_) return std::nullopt;
  if (ends_.empty() && !ReadSentence()) {
    done_ = true;
    return std::nullopt;
  }
  const size_t end = ends_.front();
  ends_.erase(ends_.begin());
  // The token after the sentence is the context of its last one.
  while (first_ + tokens_.size() <= end && ReadSentence()) {
  }
  const size_t known = first_ + tokens_.size();
  const bool last = known == end;

  // Intonation: a token's code looks at its neighbours, and one that takes
  // the level before it needs the code of the token before (which looks at
  // its own neighbours): two tokens of context before, one after.
  const size_t from = std::max(first_, next_ >= 2 ? next_ - 2 : 0);
  const size_t to = std::min(known, end + 1);
  const TokenList window(tokens_.begin() + static_cast<std::ptrdiff_t>(from - first_),
                         tokens_.begin() + static_cast<std::ptrdiff_t>(to - first_));
  CodedTokenList coded = AssignIntonation(window, stages_.prosody, true);
  coded.erase(coded.begin() + static_cast<std::ptrdiff_t>(end - from), coded.end());
  coded.erase(coded.begin(), coded.begin() + static_cast<std::ptrdiff_t>(next_ - from));

  PhonemeList phonemes = TranscribeTokens(coded, stages_.pronunciation);
  coded.clear();
  // The closing pause belongs to the end of the whole text only.
  if (!last && !phonemes.empty()) phonemes.pop_back();
  PhoLineList lines = stages_.timing.BuildPhonemeLines(
      phonemes, stages_.prosody, stages_.duration_factor, stages_.pitch_factor);
  next_ = end;
  // Keep only the context the next sentence needs.
  const size_t keep_from = std::max(first_, next_ >= 2 ? next_ - 2 : 0);
  tokens_.erase(tokens_.begin(), tokens_.begin() + static_cast<std::ptrdiff_t>(keep_from - first_));
  first_ = keep_from;
  done_ = last;
  return lines;
}

}  // namespace zb::tts
