// Cutting mapped text into words, and spelling a word letter by letter.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zb::diphone {

// One word of the mapped text with what was counted while it was read.
struct DiphoneWord {
  std::string text;     // lower-case letters and accent marks, or one character
  int vowel_count = 0;  // vowels of the word as read
  bool accent = false;  // an accent mark after the first character
};

// The next word of mapped text from position (0-based), which moves past
// it; nothing at the end of the text.
std::optional<DiphoneWord> NextWord(std::string_view mapped, size_t& position);

// Whether the word is spelled rather than translated: it starts with the
// code-1 character, or it holds only consonants and punctuation.
bool IsSpelledWord(const std::string& word);

// Appends "[ /_c]" for each character c of word.
void SpellWord(const std::string& word, std::string& result);

}  // namespace zb::diphone
