#include "tts/transcribe.h"

#include <algorithm>
#include <optional>

#include "base/text.h"
#include "tts/letters.h"
#include "tts/stress.h"
#include "tts/voice_file.h"

namespace zb::tts {
namespace {

bool IsIn(char c, std::string_view set) {
  return set.find(c) != std::string_view::npos;
}

// The 38 vowels of the context class "#".
const std::string& Vowels() {
  static const std::string set = Utf8ToCp1252("AEIOUaeiouÀÁÂÃÉÊÌÍÓÔÕÙÚÜàáâãéêìíóôõùúü");
  return set;
}

// The open vowels of the left context class "]".
const std::string& OpenVowels() {
  static const std::string set = Utf8ToCp1252("AOÁÂÓÔaoáâóô");
  return set;
}

// The front vowels of the right context class "+".
const std::string& FrontVowels() {
  static const std::string set = Utf8ToCp1252("EIÉÍeiéí");
  return set;
}

// Phoneme symbols that begin with a vowel sound, for the word linking.
constexpr std::string_view kPhonemeVowels = "aeiouwy";

// The letter at position pos (from 1) with a-z turned into A-Z; the caller
// keeps pos within the word.
char LetterAt(std::string_view word, size_t pos) {
  return AsciiUpper(word[pos - 1]);
}

bool LeftMatches(std::string_view left, std::string_view word, size_t p) {
  size_t cursor = p - 1;  // 0 is before the first letter
  for (size_t k = left.size(); k-- > 0;) {
    const char want = left[k];
    if (want == '%') {
      if (cursor != 0) return false;
      continue;
    }
    if (want == '_') {
      if (cursor == 0) continue;
      if (!IsIn(LetterAt(word, cursor), Vowels())) return false;
      --cursor;
      continue;
    }
    if (cursor == 0) return false;
    const char c = LetterAt(word, cursor);
    bool ok = false;
    switch (want) {
      case '#':
        ok = IsIn(c, Vowels());
        break;
      case ']':
        ok = IsIn(c, OpenVowels());
        break;
      case '|':
        ok = IsIn(c, "NRSnrs");
        break;
      default:
        ok = c == want;
        break;
    }
    if (!ok) return false;
    --cursor;
  }
  return true;
}

bool RightMatches(std::string_view right, std::string_view word, size_t p, size_t centre_length) {
  const size_t n = word.size();
  size_t cursor = p + centre_length;  // n + 1 is beyond the last letter
  for (const char want : right) {
    const bool beyond = cursor > n;
    if (want == '%') {
      if (!beyond) return false;
      continue;
    }
    if (want == '[') {
      if (beyond) continue;
      const char c = LetterAt(word, cursor);
      if (!IsConsonant(c) || c == 'H') return false;
      continue;
    }
    if (want == '\\') {
      if (!beyond && LetterAt(word, cursor) == 'S') ++cursor;
      continue;
    }
    if (beyond) return false;
    const char c = LetterAt(word, cursor);
    switch (want) {
      case '#':
        if (!IsIn(c, Vowels())) return false;
        ++cursor;
        break;
      case '&':
        if (!IsIn(c, "LMNRZlmnrz")) return false;
        ++cursor;
        break;
      case '*':
        // A consonant other than L and R; the cursor stays on it.
        if (!IsConsonant(c) || c == 'L' || c == 'R') return false;
        break;
      case '+':
        if (!IsIn(c, FrontVowels())) return false;
        ++cursor;
        break;
      default:
        if (c != want) return false;
        ++cursor;
        break;
    }
  }
  return true;
}

// The pause line of a punctuation token; nothing for a blank.
std::optional<std::string> PauseLine(char c) {
  if (c == ' ') return std::nullopt;
  return std::string("_") + c;
}

}  // namespace

bool RuleTable::Load(const std::filesystem::path& file) {
  const auto lines = ReadVoiceFileLines(file);
  if (!lines) return false;
  for (const std::string& line : *lines) {
    if (!line.empty() && line[0] == ';') continue;
    AddRuleLine(line);
  }
  return true;
}

void RuleTable::AddRuleLine(std::string_view line) {
  Rule rule;
  const size_t open = line.find('(');
  if (open == std::string_view::npos) return;  // all left, no centre
  rule.left = std::string(line.substr(0, open));
  const size_t close = line.find(')', open + 1);
  if (close == std::string_view::npos) {
    rule.centre = std::string(line.substr(open + 1));
  } else {
    rule.centre = std::string(line.substr(open + 1, close - open - 1));
    const size_t equals = line.find('=', close + 1);
    if (equals == std::string_view::npos) {
      rule.right = std::string(line.substr(close + 1));
    } else {
      rule.right = std::string(line.substr(close + 1, equals - close - 1));
      const size_t bar = line.find('|', equals + 1);
      rule.output = std::string(line.substr(
          equals + 1, bar == std::string_view::npos ? std::string_view::npos : bar - equals - 1));
    }
  }
  if (rule.centre.empty()) return;
  rule.left.resize(std::min(rule.left.size(), kMaxContext));
  rule.centre.resize(std::min(rule.centre.size(), kMaxCentre));
  rule.right.resize(std::min(rule.right.size(), kMaxContext));
  rule.output.resize(std::min(rule.output.size(), kMaxOutput));
  const auto first = static_cast<unsigned char>(rule.centre[0]);
  // Words are looked up from code 32 on; a rule for a control character
  // could never be tried.
  if (first < 32) return;
  lists_[first].push_back(std::move(rule));
}

void RuleTable::Release() {
  for (auto& list : lists_) list.clear();
}

const std::vector<Rule>& RuleTable::RulesFor(char c) const {
  static const std::vector<Rule> kNone;
  const auto code = static_cast<unsigned char>(c);
  return code < 32 ? kNone : lists_[code];
}

size_t RuleTable::size() const {
  size_t total = 0;
  for (const auto& list : lists_) total += list.size();
  return total;
}

bool RuleMatches(const Rule& rule, std::string_view word, size_t p) {
  const size_t n = word.size();
  if (p < 1 || p > n) return false;
  for (size_t k = 0; k < rule.centre.size(); ++k) {
    if (p + k > n || LetterAt(word, p + k) != rule.centre[k]) return false;
  }
  return LeftMatches(rule.left, word, p) && RightMatches(rule.right, word, p, rule.centre.size());
}

bool PronunciationData::LoadPronunciationData(const std::filesystem::path& rules_file,
                                              const std::filesystem::path& exceptions_file) {
  exceptions_.Clear();
  rules_.Release();
  const bool rules_loaded = rules_.Load(rules_file);
  const bool exceptions_loaded = exceptions_.LoadExceptions(exceptions_file);
  return rules_loaded && exceptions_loaded;
}

void TranscribeWord(std::string_view word, int stress_pos, const RuleTable& rules,
                    PhonemeList& lines) {
  // One mark per word: once written, or when the word has no stress, no
  // position reaches the mark any more.
  bool mark_pending = stress_pos >= 1;
  const size_t stress = mark_pending ? static_cast<size_t>(stress_pos) : 0;
  std::string pending;
  size_t p = 1;
  while (p <= word.size()) {
    const Rule* applied = nullptr;
    for (const Rule& rule : rules.RulesFor(AsciiUpper(word[p - 1]))) {
      if (RuleMatches(rule, word, p)) {
        applied = &rule;
        break;
      }
    }
    if (applied == nullptr) {
      ++p;  // a letter no rule reads is dropped
      continue;
    }
    const std::string_view output =
        std::string_view(applied->output).substr(0, RuleTable::kUsedOutput);
    for (const char c : output) {
      if (mark_pending && p >= stress) {
        pending += '>';
        mark_pending = false;
      }
      if (c == '&') {
        lines.push_back(pending);
        pending.clear();
      } else {
        pending += c;
      }
    }
    if (!output.empty()) {
      lines.push_back(pending);
      pending.clear();
    }
    p += applied->centre.size();
  }
  lines.push_back(pending);  // empty: ends the word
}

PhonemeList TranscribeTokens(const CodedTokenList& tokens, const PronunciationData& data) {
  PhonemeList lines;
  for (const std::string& item : tokens) {
    lines.push_back(";" + item);
    // The token follows the three-character code and "|".
    std::string token = Cp1252Upper(item.size() > 4 ? std::string_view(item).substr(4) : "");
    if (token.empty()) {
      lines.push_back("__");
      lines.push_back("");
    } else if (IsKeptPunctuation(token[0])) {
      if (auto pause = PauseLine(token[0])) lines.push_back(*pause);
    } else {
      data.exceptions().LookupException(token);
      const int stress_pos = IsUnstressedWord(token) ? 0 : FindStressedLetter(token);
      TranscribeWord(token, stress_pos, data.rules(), lines);
    }
  }
  lines.push_back("__");
  ApplyWordLinking(lines);
  return lines;
}

void ApplyWordLinking(PhonemeList& lines) {
  // From the fourth line on, a marker has the last phoneme of the word
  // before it two lines up (in front of that word's empty line).
  size_t i = 3;
  while (i + 1 < lines.size()) {
    if (lines[i].empty() || lines[i][0] != ';') {
      ++i;
      continue;
    }
    std::string_view first = lines[i + 1];
    if (!first.empty() && first[0] == kUnstressedMark) first.remove_prefix(1);
    if (!first.empty() && IsIn(first[0], kPhonemeVowels)) {
      std::string& last = lines[i - 2];
      if (last == "r2") {
        last = 'r';
      } else if (last == "s2") {
        last = 'z';
      }
    }
    i += 2;
  }
}

}  // namespace zb::tts
