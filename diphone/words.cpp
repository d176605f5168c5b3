#include "diphone/words.h"

#include <algorithm>

#include "base/text.h"
#include "diphone/char_classes.h"

namespace zb::diphone {

std::optional<DiphoneWord> NextWord(std::string_view mapped, size_t& position) {
  while (position < mapped.size() && mapped[position] == ' ') ++position;
  if (position >= mapped.size()) return std::nullopt;

  DiphoneWord word;
  const char first = AsciiLower(mapped[position]);
  if (!IsRuleLetter(first)) {
    word.text = first;
    ++position;
    return word;
  }
  for (size_t i = position; i < mapped.size() && IsRuleWordChar(mapped[i]); ++i) {
    const char c = AsciiLower(mapped[i]);
    if (IsRuleVowel(c)) ++word.vowel_count;
    // The diaeresis does not count: a word with ü is still stress-marked.
    if (i > position && IsIn(c, "'^`~")) word.accent = true;
    word.text += c;
  }
  position += word.text.size();
  return word;
}

bool IsSpelledWord(const std::string& word) {
  // An empty word (an exception whose value is empty) counts as all
  // consonants and spells to nothing.
  if (!word.empty() && word[0] == kUnmappedChar) return true;
  return std::all_of(word.begin(), word.end(),
                     [](char c) { return IsRuleConsonant(c) || IsRulePunctuation(c); });
}

void SpellWord(const std::string& word, std::string& result) {
  for (char c : word) {
    result += "[ /_";
    result += c;
    result += ']';
  }
}

}  // namespace zb::diphone
