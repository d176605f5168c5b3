// Roman numerals where they are numerals: after a name, a regnal number
// ("Pedro II" "segundo", "Luís XV" "quinze": ordinals up to ten, then
// cardinals); after século, capítulo, volume, parte, tomo and the like, a
// cardinal; before a name, an ordinal in its gender ("II Guerra" "segunda").
// A lone capital other than I, V and X is a letter (vitamina C, classe A).
#include <array>
#include <string>

#include "reading/agreement.h"
#include "reading/number_words.h"
#include "reading/readers.h"

namespace zb::reading {
namespace {

constexpr uint64_t kLargestRegnalOrdinal = 10;

int RomanDigit(char c) {
  switch (c) {
    case 'I':
      return 1;
    case 'V':
      return 5;
    case 'X':
      return 10;
    case 'L':
      return 50;
    case 'C':
      return 100;
    case 'D':
      return 500;
    case 'M':
      return 1000;
    default:
      return 0;
  }
}

std::string ToRoman(uint64_t value) {
  static const std::array<std::pair<uint64_t, const char*>, 13> kParts = {{{1000, "M"},
                                                                           {900, "CM"},
                                                                           {500, "D"},
                                                                           {400, "CD"},
                                                                           {100, "C"},
                                                                           {90, "XC"},
                                                                           {50, "L"},
                                                                           {40, "XL"},
                                                                           {10, "X"},
                                                                           {9, "IX"},
                                                                           {5, "V"},
                                                                           {4, "IV"},
                                                                           {1, "I"}}};
  std::string roman;
  for (const auto& [part, letters] : kParts) {
    while (value >= part) {
      roman += letters;
      value -= part;
    }
  }
  return roman;
}

// The value of a well-formed numeral (1 to 3999; written as it must be), or 0.
uint64_t RomanValue(std::string_view word) {
  int64_t total = 0;
  for (size_t i = 0; i < word.size(); ++i) {
    const int digit = RomanDigit(word[i]);
    if (digit == 0) return 0;
    const int next = i + 1 < word.size() ? RomanDigit(word[i + 1]) : 0;
    total += next > digit ? -digit : digit;
  }
  if (total <= 0 || total >= 4000) return 0;
  const auto value = static_cast<uint64_t>(total);
  return ToRoman(value) == word ? value : 0;
}

bool IsCountingWord(const std::string& lower) {
  for (const char* word :
       {"século", "séculos", "capítulo", "capítulos", "volume", "volumes", "parte",  "tomo",
        "ato",    "cena",    "livro",    "título",    "tipo",   "fase",    "classe", "grau",
        "anexo",  "seção",   "canto",    "sec",       "cap",    "vol"}) {
    if (lower == W(word)) return true;
  }
  return false;
}

// The last word of a token: a word, or the last of an abbreviation's words
// ("séc." read as "século").
std::string LastWord(const Token& t) {
  std::string text = t.text;
  while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
  const size_t blank = text.rfind(' ');
  return Lower(blank == std::string::npos ? text : text.substr(blank + 1));
}

bool IsMonthAfterDe(const Tokens& tokens, size_t i) {
  const size_t de = NextNonBlank(tokens, i + 1);
  if (Lower(At(tokens, de).text) != "de") return false;
  const std::string month = Lower(At(tokens, NextNonBlank(tokens, de + 1)).text);
  for (const char* name : {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho",
                           "agosto", "setembro", "outubro", "novembro", "dezembro"}) {
    if (month == W(name)) return true;
  }
  return false;
}

}  // namespace

void ReadRomanNumerals(Tokens& tokens, const ReadingLists& lists) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].IsWord()) continue;
    const std::string& word = tokens[i].text;
    const uint64_t value = RomanValue(word);
    if (value == 0) continue;
    if (word.size() == 1 && word != "I" && word != "V" && word != "X") continue;
    const size_t before = PreviousNonBlank(tokens, i);
    const Token& previous = before == kNone ? At(tokens, tokens.size()) : tokens[before];
    const bool adjacent = before != kNone && before + 2 == i;
    // XV de Novembro: a day.
    if (IsMonthAfterDe(tokens, i)) {
      Replace(tokens, i, i + 1, CardinalWords(value));
      continue;
    }
    if (adjacent && (previous.IsWord() || previous.Is(TokenKind::kSpoken)) &&
        IsCountingWord(LastWord(previous))) {
      Replace(tokens, i, i + 1, CardinalWords(value));
      continue;
    }
    if (adjacent && previous.IsWord() && IsCapitalised(previous.text)) {
      const Gender g = NounGender(previous.text, lists);
      Replace(tokens, i, i + 1,
              value <= kLargestRegnalOrdinal ? OrdinalWords(value, g) : CardinalWords(value, g));
      continue;
    }
    // II Guerra Mundial, XV Congresso: an ordinal before a name.
    const size_t next = NextNonBlank(tokens, i + 1);
    const bool name_follows =
        next == i + 2 && At(tokens, next).IsWord() && IsCapitalised(At(tokens, next).text);
    const bool starts_phrase =
        before == kNone || !previous.IsWord() || !IsCapitalised(previous.text);
    if (word.size() >= 2 && name_follows && starts_phrase) {
      Replace(tokens, i, i + 1, OrdinalWords(value, NounGender(At(tokens, next).text, lists)));
    }
  }
}

}  // namespace zb::reading
