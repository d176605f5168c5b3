// E-mail and web addresses read by their parts, as one dictates them:
// "joao arroba gmail ponto com", "gov ponto bê érre barra inss".
#include <string>

#include "reading/number_words.h"
#include "reading/readers.h"
#include "reading/spelling.h"

namespace zb::reading {
namespace {

// A longer part that cannot be read as a word is still said as one: a
// name spelled out is harder to follow than read.
constexpr size_t kLongestSpelledPart = 5;
constexpr std::string_view kAddressSymbols = ".-_/:@~?=&%+#";

bool InAddress(const Token& t) {
  return t.IsWord() || t.IsNumber() ||
         (t.Is(TokenKind::kSymbol) && t.text.size() == 1 &&
          kAddressSymbols.find(t.text[0]) != std::string_view::npos);
}

bool IsTopLevelDomain(const std::string& word) {
  for (const char* tld : {"com", "br", "org", "net", "gov", "edu", "io", "info", "app", "dev", "pt",
                          "me", "tv", "biz", "jus", "leg", "mil"}) {
    if (word == tld) return true;
  }
  return false;
}

std::string SymbolName(char c) {
  switch (c) {
    case '.':
      return "ponto";
    case '-':
      return W("hífen");
    case '_':
      return "sublinhado";
    case '/':
      return "barra";
    case ':':
      return "dois pontos";
    case '@':
      return "arroba";
    case '~':
      return "til";
    case '?':
      return W("interrogação");
    case '=':
      return "igual";
    case '&':
      return "e comercial";
    case '%':
      return "por cento";
    case '+':
      return "mais";
    default:
      return "cerquilha";
  }
}

// One part of an address: a word as a word when it can be read so, else by
// its letters; numbers as numbers.
std::string PartWords(const Token& t, const ReadingLists& lists) {
  if (t.IsNumber()) {
    uint64_t value = 0;
    if (t.text.size() <= 4 && t.text.front() != '0' && DigitsValue(t.text, value)) {
      return CardinalWords(value);
    }
    return DigitWords(t.text);
  }
  if (t.IsSymbol('.') || t.Is(TokenKind::kSymbol)) return SymbolName(t.text[0]);
  const std::string lower = Lower(t.text);
  const std::string upper = Upper(t.text);
  if (lower == "www") return W("dáblio dáblio dáblio");
  if (const auto known = lists.acronyms_as_words.find(upper);
      known != lists.acronyms_as_words.end()) {
    return known->second.empty() ? lower : known->second;
  }
  if (lists.acronyms_spelled.contains(upper)) return LetterNames(t.text);
  if (lower.size() <= kLongestSpelledPart && !IsPronounceable(lower)) return LetterNames(t.text);
  return lower;
}

bool IsEmail(const Tokens& tokens, size_t first, size_t last) {
  for (size_t k = first + 1; k + 1 < last; ++k) {
    if (!tokens[k].IsSymbol('@')) continue;
    for (size_t d = k + 2; d + 1 < last; ++d) {
      if (tokens[d].IsSymbol('.') && tokens[d + 1].IsWord()) return true;
    }
  }
  return false;
}

bool IsWebAddress(const Tokens& tokens, size_t first, size_t last) {
  const std::string start = Lower(tokens[first].text);
  if ((start == "http" || start == "https" || start == "ftp") &&
      At(tokens, first + 1).IsSymbol(':') && At(tokens, first + 2).IsSymbol('/')) {
    return true;
  }
  if (start == "www" && At(tokens, first + 1).IsSymbol('.') && first + 2 < last) return true;
  // name.com, gov.br/inss: a known ending right after a point.
  for (size_t k = first + 1; k + 1 < last; ++k) {
    if (!tokens[k].IsSymbol('.') || !tokens[k + 1].IsWord()) continue;
    const Token& after = At(tokens, k + 2);
    const bool ends_part = k + 2 >= last || after.IsSymbol('.') || after.IsSymbol('/');
    if (ends_part && IsTopLevelDomain(tokens[k + 1].text)) return true;
  }
  return false;
}

}  // namespace

void ReadWebAddresses(Tokens& tokens, const ReadingLists& lists) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].IsWord() && !tokens[i].IsNumber()) continue;
    if (i > 0 && InAddress(tokens[i - 1])) continue;  // not the start of a run
    size_t last = i;
    while (last < tokens.size() && InAddress(tokens[last])) ++last;
    // Punctuation that ends the sentence is not part of the address.
    while (last > i + 1 && tokens[last - 1].Is(TokenKind::kSymbol) &&
           !tokens[last - 1].IsSymbol('/')) {
      --last;
    }
    if (last - i < 3 || !(IsEmail(tokens, i, last) || IsWebAddress(tokens, i, last))) continue;
    size_t k = i;
    // The scheme is not said: https:// is understood.
    const std::string start = Lower(tokens[i].text);
    if ((start == "http" || start == "https" || start == "ftp") &&
        At(tokens, i + 1).IsSymbol(':')) {
      k = i + 2;
      while (k < last && tokens[k].IsSymbol('/')) ++k;
    }
    std::string words;
    for (; k < last; ++k) words += (words.empty() ? "" : " ") + PartWords(tokens[k], lists);
    Replace(tokens, i, last, words);
  }
}

}  // namespace zb::reading
