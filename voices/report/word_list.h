// The words of a hunspell dictionary (the .dic file: a count line, then one
// word per line with its affix flags after "/"), as Windows-1252 words.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zb::report {

struct WordList {
  std::vector<std::string> words;  // Windows-1252, in file order
  size_t entries = 0;              // entries read from the file
};

// Keeps the lower-case words made only of Portuguese letters, of two letters
// or more and with a vowel: names, abbreviations, compounds with a hyphen
// and words with other characters are left out. Nothing when the file
// cannot be read.
std::optional<WordList> ReadHunspellWords(const std::filesystem::path& file);

// Whether one Windows-1252 word is kept by ReadHunspellWords.
bool IsPlainPortugueseWord(const std::string& word);

}  // namespace zb::report
