/*
 * Each line after the first is cut at its slash, converted to Windows-1252 and kept if it passes
 * the letter test. The letter sets share that encoding, so an accented letter is one byte and the
 * test can go byte by byte.
 */
#include "voices/report/word_list.h"

#include <fstream>
#include <string_view>

#include "base/text.h"

namespace zb::report {
namespace {

const std::string& LowerLetters() {
  static const std::string set = Utf8ToCp1252("abcdefghijklmnopqrstuvwxyzàáâãçéêíóôõúü");
  return set;
}

const std::string& LowerVowels() {
  static const std::string set = Utf8ToCp1252("aeiouàáâãéêíóôõúü");
  return set;
}

}  // namespace

bool IsPlainPortugueseWord(const std::string& word) {
  if (word.size() < 2) return false;
  bool has_vowel = false;
  for (const char c : word) {
    if (LowerLetters().find(c) == std::string::npos) return false;
    if (LowerVowels().find(c) != std::string::npos) has_vowel = true;
  }
  return has_vowel;
}

std::optional<WordList> ReadHunspellWords(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  WordList list;
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    // Binary mode keeps the "\r", which would make a word without flags fail the letter test.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first) {
      first = false;  // the entry count
      continue;
    }
    // Counted before the filter, so rejected and blank lines are included.
    ++list.entries;
    const std::string word = Utf8ToCp1252(std::string_view(line).substr(0, line.find('/')));
    if (IsPlainPortugueseWord(word)) list.words.push_back(word);
  }
  return list;
}

}  // namespace zb::report
