// The engine's two word dictionaries, loaded from the voice's text files:
// exceptions (whole-word replacements applied before the letter-to-sound
// rules) and abbreviations (expansions of a word followed by a point).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zb::tts {

class ExceptionDictionary {
 public:
  static constexpr size_t kMaxEntries = 15000;
  // Characters of a line that are read; the rest of the line is ignored.
  static constexpr size_t kMaxLineLength = 255;

  // Reads the entries of an exceptions file ("HEAD=REPLACEMENT|...", one per
  // line, upper-cased on reading) in place of those held before, and sorts
  // them. False when the file cannot be opened; the dictionary is then
  // empty.
  bool LoadExceptions(const std::filesystem::path& file);

  // Replaces an upper-case word by its replacement when the dictionary knows
  // it, possibly after peeling final S and M letters, which are put back
  // after the replacement. An unknown word is left as it is.
  void LookupException(std::string& word) const;

  void Clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string head;
    std::string replacement;
  };
  std::vector<Entry> entries_;  // sorted by head in unsigned byte order
};

class AbbreviationDictionary {
 public:
  static constexpr size_t kMaxEntries = 2000;
  static constexpr size_t kMaxExpansionLength = 999;

  // Reads an abbreviations file ("ABBR = expansion", one per line, ";"
  // starts a comment line) in place of the entries held before. False when
  // the file does not exist or cannot be opened; the dictionary is then
  // empty.
  bool LoadAbbreviations(const std::filesystem::path& file);

  // The expansion of the first entry equal to the upper-cased word, or the
  // empty text.
  std::string LookupAbbreviation(std::string_view word) const;

  void Clear() { entries_.clear(); }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string abbreviation;
    std::string expansion;
  };
  std::vector<Entry> entries_;  // in file order
};

}  // namespace zb::tts
