// The translator's letter rules: the table read from the rules file, rule
// matching with its context classes, and the translation of one word into
// its group of unit names.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "diphone/words.h"

namespace zb::diphone {

// Field limits of one rule; longer texts in the file are cut to these.
inline constexpr size_t kRuleContextLimit = 5;
inline constexpr size_t kRuleCentreLimit = 5;
inline constexpr size_t kRuleOutputLimit = 11;

// Rule lists are keyed by the first character of the centre, codes 32 to 95.
inline constexpr int kFirstRuleKey = 32;
inline constexpr int kLastRuleKey = 95;
inline constexpr size_t kRuleListCount = kLastRuleKey - kFirstRuleKey + 1;

struct DiphoneRule {
  std::string left;    // read from right to left, before the centre
  std::string centre;  // the letters translated; its first one is the key
  std::string right;   // read from left to right, after the centre
  std::string output;  // unit names, slash-separated
};

// One rule of a rules-file line as written (limits applied); the line may
// still be one the table ignores (empty centre, key outside 32..95).
DiphoneRule ParseDiphoneRule(std::string_view line);

class DiphoneRuleTable {
 public:
  // Empties the lists and reads the file line by line. False when the file
  // cannot be opened (the lists stay empty).
  bool Load(const std::filesystem::path& file);

  // Stores one rules-file line as the loader does.
  void AddLine(std::string_view line);

  void Clear();

  // The list for key (empty for a key outside 32..95), in the order read.
  const std::vector<DiphoneRule>& List(unsigned char key) const;

  // Number of rules stored in all lists.
  size_t size() const;

 private:
  std::array<std::vector<DiphoneRule>, kRuleListCount> lists_;
  // The list the last stored rule went into; a rule whose key already has a
  // list is linked behind that rule.
  size_t last_list_ = 0;
};

// Whether rule matches word at position pos (0-based): centre, then left
// context, then right context.
bool MatchDiphoneRule(const DiphoneRule& rule, const std::string& word, size_t pos);

// Appends the word's group: "[" then one output per step, "/" between
// steps, "]".
void TranslateWord(const DiphoneRuleTable& rules, const std::string& word, std::string& result);

}  // namespace zb::diphone
