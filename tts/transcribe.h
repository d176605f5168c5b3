// Phonetic transcription: coded tokens become phoneme lines. Each word may
// be replaced through the exception dictionary, gets its stressed letter,
// and is read by the voice's context-sensitive letter-to-phoneme rules;
// punctuation becomes pauses, and a word-final r or s is linked to a
// following vowel.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tts/dictionaries.h"
#include "tts/lists.h"

namespace zb::tts {

// One rule of the rules file, written left(centre)right=output|.
struct Rule {
  std::string left;    // context before the centre, up to 5 characters
  std::string centre;  // letters the rule consumes, 1 to 5 characters
  std::string right;   // context after the centre, up to 5 characters
  std::string output;  // up to 20 characters; "&" separates phonemes
};

class RuleTable {
 public:
  static constexpr size_t kMaxContext = 5;
  static constexpr size_t kMaxCentre = 5;
  static constexpr size_t kMaxOutput = 20;
  // Characters of an output that are written.
  static constexpr size_t kUsedOutput = 11;

  // Appends the rules of a rules file to their lists; ";" starts a comment
  // line. False when the file cannot be opened.
  bool Load(const std::filesystem::path& file);
  // Reads one line of the rules file; a line with an empty centre adds
  // nothing.
  void AddRuleLine(std::string_view line);
  void Release();

  // The rules whose centre begins with c, in file order.
  const std::vector<Rule>& RulesFor(char c) const;
  size_t size() const;

 private:
  std::array<std::vector<Rule>, 256> lists_;
};

// Whether a rule applies at position p (from 1) of a word: centre, then
// left context, then right context. Letters a-z of the word are compared as
// A-Z; the context classes are # % ] _ | on the left and # % & * + [ \ on
// the right.
bool RuleMatches(const Rule& rule, std::string_view word, size_t p);

// The rules table and the exception dictionary, loaded together at engine
// start and kept until it finishes.
class PronunciationData {
 public:
  // Empties the exception dictionary, loads the rules (in place of any held
  // before) and then the exceptions; true only if both files load.
  bool LoadPronunciationData(const std::filesystem::path& rules_file,
                             const std::filesystem::path& exceptions_file);
  void ReleaseRuleTable() { rules_.Release(); }

  const RuleTable& rules() const { return rules_; }
  const ExceptionDictionary& exceptions() const { return exceptions_; }

 private:
  RuleTable rules_;
  ExceptionDictionary exceptions_;
};

// Appends the phoneme lines of one upper-case word, with ">" before the
// first phoneme written at or after the letter stress_pos (below 1: no
// mark), and the empty line that ends the word.
void TranscribeWord(std::string_view word, int stress_pos, const RuleTable& rules,
                    PhonemeList& lines);

// The stage: for each "code|text" item its marker line ";" + item, then the
// pause line of a punctuation mark, "__" and an empty line for a phrase
// boundary, or the word's phoneme lines; "__" at the end; then the linking.
PhonemeList TranscribeTokens(const CodedTokenList& tokens, const PronunciationData& data);

// Before a word that begins with a vowel, the last phoneme of the word
// before it becomes its linked form: "r2" becomes "r", "s2" becomes "z".
void ApplyWordLinking(PhonemeList& lines);

}  // namespace zb::tts
