#include "diphone/rules.h"

#include <sstream>

#include "base/text.h"
#include "diphone/char_classes.h"
#include "diphone/line_reader.h"
#include "platform/system/files.h"

namespace zb::diphone {
namespace {

// Positions here are 1-based as in the rules' own terms: 0 is before the
// word, size + 1 after it.
class WordCursor {
 public:
  explicit WordCursor(const std::string& word) : word_(word) {}
  long size() const { return static_cast<long>(word_.size()); }
  bool Inside(long i) const { return i >= 1 && i <= size(); }
  // The character at i, or 0 outside the word.
  char At(long i) const { return Inside(i) ? word_[i - 1] : '\0'; }

 private:
  const std::string& word_;
};

bool IsVowelOrMark(char c) {
  return IsRuleVowel(c) || IsAccentMark(c);
}

// Moves the cursor left past a vowel, or past an accent mark and the vowel
// before it; false when the character there is neither.
bool StepLeftOverVowel(const WordCursor& w, long& cursor, bool (*is_vowel)(char)) {
  if (!w.Inside(cursor)) return false;
  const char c = w.At(cursor);
  if (is_vowel(c)) {
    cursor -= 1;
  } else if (IsAccentMark(c) && is_vowel(w.At(cursor - 1))) {
    cursor -= 2;
  } else {
    return false;
  }
  return true;
}

bool MatchLeft(std::string_view pattern, const WordCursor& w, long cursor) {
  for (auto it = pattern.rbegin(); it != pattern.rend(); ++it) {
    const char c = w.At(cursor);
    switch (*it) {
      case '#':
        if (!w.Inside(cursor) || !IsVowelOrMark(c)) return false;
        while (w.Inside(cursor) && IsVowelOrMark(w.At(cursor))) --cursor;
        break;
      case '%':
        if (w.Inside(cursor)) return false;
        break;
      case ']':
        if (!StepLeftOverVowel(w, cursor, IsAOVowel)) return false;
        break;
      case '_':
        if (cursor == 0) break;
        if (!StepLeftOverVowel(w, cursor, IsRuleVowel)) return false;
        break;
      case '|':
        if (!w.Inside(cursor) || !IsIn(c, "nrs")) return false;
        cursor -= 1;
        break;
      default:
        if (!w.Inside(cursor) || AsciiUpper(c) != *it) return false;
        cursor -= 1;
        break;
    }
  }
  return true;
}

bool MatchRight(std::string_view pattern, const WordCursor& w, long cursor) {
  for (const char p : pattern) {
    const char c = w.At(cursor);
    switch (p) {
      case '#':
        if (!w.Inside(cursor) || !IsVowelOrMark(c)) return false;
        while (w.Inside(cursor) && IsVowelOrMark(w.At(cursor))) ++cursor;
        break;
      case '%':
        if (w.Inside(cursor)) return false;
        break;
      case '&':
        if (!w.Inside(cursor) || !IsIn(c, "lnmrz")) return false;
        cursor += 1;
        break;
      case '*':
        if (!w.Inside(cursor) || !IsRuleConsonant(c) || c == 'r' || c == 'l') return false;
        break;
      case '+':
        if (!w.Inside(cursor) || !IsEIVowel(c)) return false;
        cursor += IsAccentMark(w.At(cursor + 1)) ? 2 : 1;
        break;
      case '[':
        if (cursor > w.size()) break;
        if (!w.Inside(cursor) || !IsRuleConsonant(c) || c == 'h') return false;
        break;
      case '\\':
        if (c == 's') cursor += 1;
        break;
      default:
        if (!w.Inside(cursor) || AsciiUpper(c) != p) return false;
        cursor += 1;
        break;
    }
  }
  return true;
}

// The text from pos up to the first delimiter, and whether it was found.
struct Piece {
  std::string_view text;
  bool delimited;
};

Piece TakeUntil(std::string_view line, size_t& pos, char delimiter) {
  const std::string_view rest = line.substr(std::min(pos, line.size()));
  const size_t at = rest.find(delimiter);
  if (at == std::string_view::npos) {
    pos = line.size();
    return {rest, false};
  }
  pos += at + 1;
  return {rest.substr(0, at), true};
}

std::string Limited(std::string_view text, size_t limit) {
  return std::string(text.substr(0, limit));
}

bool IsRuleKey(unsigned char key) {
  return key >= kFirstRuleKey && key <= kLastRuleKey;
}

}  // namespace

DiphoneRule ParseDiphoneRule(std::string_view line) {
  // Each delimiter closes one part; when one is missing, the part before it
  // runs to the end of the line and the later parts stay empty.
  DiphoneRule rule;
  size_t pos = 0;
  const Piece left = TakeUntil(line, pos, '(');
  rule.left = Limited(left.text, kRuleContextLimit);
  if (!left.delimited) return rule;
  const Piece centre = TakeUntil(line, pos, ')');
  rule.centre = Limited(centre.text, kRuleCentreLimit);
  if (!centre.delimited) return rule;
  const Piece right = TakeUntil(line, pos, '=');
  rule.right = Limited(right.text, kRuleContextLimit);
  if (!right.delimited) return rule;
  rule.output = Limited(TakeUntil(line, pos, '|').text, kRuleOutputLimit);
  return rule;
}

bool DiphoneRuleTable::Load(const std::filesystem::path& file) {
  Clear();
  // A rules file is some tens of kilobytes; past 16 MiB it is not one.
  constexpr uint64_t kRulesFileLimit = uint64_t{16} << 20;
  auto bytes = platform::ReadWholeFile(file, kRulesFileLimit);
  if (!bytes) return false;
  std::istringstream in(std::move(*bytes));
  std::string line;
  while (ReadTextLine(in, line)) AddLine(line);
  return true;
}

void DiphoneRuleTable::AddLine(std::string_view line) {
  DiphoneRule rule = ParseDiphoneRule(line);
  if (rule.centre.empty()) return;
  const auto key = static_cast<unsigned char>(rule.centre[0]);
  if (!IsRuleKey(key)) return;
  const size_t index = key - kFirstRuleKey;
  // A key already seen joins the list of the rule read just before it: a
  // key's rules must stand together, and a rule after an interruption ends
  // up in another key's list, where its centre never matches.
  if (lists_[index].empty()) last_list_ = index;
  lists_[last_list_].push_back(std::move(rule));
}

void DiphoneRuleTable::Clear() {
  for (auto& list : lists_) list.clear();
  last_list_ = 0;
}

const std::vector<DiphoneRule>& DiphoneRuleTable::List(unsigned char key) const {
  static const std::vector<DiphoneRule> kNoRules;
  return IsRuleKey(key) ? lists_[key - kFirstRuleKey] : kNoRules;
}

size_t DiphoneRuleTable::size() const {
  size_t n = 0;
  for (const auto& list : lists_) n += list.size();
  return n;
}

bool MatchDiphoneRule(const DiphoneRule& rule, const std::string& word, size_t pos) {
  const WordCursor w(word);
  const long start = static_cast<long>(pos) + 1;
  for (size_t j = 0; j < rule.centre.size(); ++j) {
    const long at = start + static_cast<long>(j);
    if (!w.Inside(at) || AsciiUpper(w.At(at)) != rule.centre[j]) return false;
  }
  return MatchLeft(rule.left, w, start - 1) &&
         MatchRight(rule.right, w, start + static_cast<long>(rule.centre.size()));
}

void TranslateWord(const DiphoneRuleTable& rules, const std::string& word, std::string& result) {
  result += '[';
  size_t pos = 0;
  while (pos < word.size()) {
    const char k = AsciiUpper(word[pos]);
    const DiphoneRule* applied = nullptr;
    for (const DiphoneRule& rule : rules.List(static_cast<unsigned char>(k))) {
      if (MatchDiphoneRule(rule, word, pos)) {
        applied = &rule;
        break;
      }
    }
    std::string output;
    if (applied) {
      output = applied->output;
    } else {
      output = " /_";
      output += k;
    }
    // An upper-case vowel carries the stress mark over to the first vowel
    // of its units.
    if (IsIn(word[pos], "AEIOU")) {
      for (char& c : output) {
        if (IsRuleVowel(c)) {
          c = AsciiUpper(c);
          break;
        }
      }
    }
    result += output;
    pos += applied ? applied->centre.size() : 1;
    if (pos < word.size()) result += '/';
  }
  result += ']';
}

}  // namespace zb::diphone
