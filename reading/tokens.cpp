/*
 * Cuts Windows-1252 text into runs of one character kind and joins such a list back into text.
 * Tokenise keeps every byte, blanks included; Replace then swaps a span for one spoken token
 * padded with blanks, and JoinTokens drops the surplus blanks. At answers an index past the end
 * with an empty symbol, so a reader can look ahead without testing bounds.
 */
#include "reading/tokens.h"

#include "base/text.h"

namespace zb::reading {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
  const auto b = static_cast<unsigned char>(c);
  if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) return true;
  if (b >= 0xC0 && b != 0xD7 && b != 0xF7) return true;
  switch (b) {
    case 0x8A:  // Š
    case 0x8C:  // Œ
    case 0x8E:  // Ž
    case 0x9A:  // š
    case 0x9C:  // œ
    case 0x9E:  // ž
    case 0x9F:  // Ÿ
      return true;
    default:
      return false;
  }
}

bool IsUpperLetter(char c) {
  // ß and ÿ are small letters, shut out by name because they would pass as capitals wherever
  // upper-casing leaves them unchanged.
  return IsLetter(c) && Cp1252Upper(c) == c && c != '\xDF' && c != '\xFF';
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) {
      // Capitals here lie 32 below their small letters: 0xC9 (É) gives 0xE9 (é). The three below
      // lie 16 apart, and Ÿ fits neither distance.
      c = static_cast<char>(b + 32);
    } else if (b == 0x8A || b == 0x8C || b == 0x8E) {
      c = static_cast<char>(b + 16);
    } else if (b == 0x9F) {
      c = '\xFF';
    }
  }
  return out;
}

std::string Upper(std::string_view text) {
  return Cp1252Upper(text);
}

bool IsAllCapitals(std::string_view word) {
  if (word.empty()) return false;
  for (const char c : word) {
    if (!IsUpperLetter(c)) return false;
  }
  return true;
}

bool IsCapitalised(std::string_view word) {
  if (word.size() < 2 || !IsUpperLetter(word[0])) return false;
  for (const char c : word.substr(1)) {
    if (!IsLetter(c) || IsUpperLetter(c)) return false;
  }
  return true;
}

namespace {

bool IsBlankCharacter(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

TokenKind KindOf(char c) {
  if (IsDigit(c)) return TokenKind::kNumber;
  if (IsLetter(c)) return TokenKind::kWord;
  if (IsBlankCharacter(c)) return TokenKind::kBlank;
  return TokenKind::kSymbol;
}

bool ClosesAPhrase(char c) {
  return c == ',' || c == '.' || c == ';' || c == ':' || c == '!' || c == '?' || c == ')';
}

}  // namespace

Tokens Tokenise(std::string_view text) {
  Tokens tokens;
  size_t i = 0;
  while (i < text.size()) {
    const TokenKind kind = KindOf(text[i]);
    size_t j = i + 1;
    // Symbols are never grouped: "..." gives three tokens, while "10,50" gives number, symbol,
    // number.
    if (kind != TokenKind::kSymbol) {
      while (j < text.size() && KindOf(text[j]) == kind) ++j;
    }
    tokens.push_back({kind, std::string(text.substr(i, j - i))});
    i = j;
  }
  return tokens;
}

std::string JoinTokens(const Tokens& tokens) {
  std::string joined;
  for (const Token& t : tokens) joined += t.text;
  std::string out;
  bool blank_pending = false;
  for (const char c : joined) {
    if (IsBlankCharacter(c)) {
      // A blank is only noted here and written before the next character, so none is left at
      // either end.
      blank_pending = !out.empty();
      continue;
    }
    // A pending blank implies that out is not empty, so back() has a character to read.
    if (blank_pending && !ClosesAPhrase(c) && out.back() != '(') out += ' ';
    blank_pending = false;
    out += c;
  }
  return out;
}

size_t NextNonBlank(const Tokens& tokens, size_t from) {
  while (from < tokens.size() && tokens[from].IsBlank()) ++from;
  return from;
}

size_t PreviousNonBlank(const Tokens& tokens, size_t before) {
  while (before > 0) {
    --before;
    if (!tokens[before].IsBlank()) return before;
  }
  return kNone;
}

const Token& At(const Tokens& tokens, size_t i) {
  static const Token kEmpty{TokenKind::kSymbol, ""};
  return i < tokens.size() ? tokens[i] : kEmpty;
}

// Needs first < last <= tokens.size(). Later tokens move down by last - first - 1: replacing [3,
// 6) brings token 6 to index 4.
void Replace(Tokens& tokens, size_t first, size_t last, std::string spoken) {
  tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(first + 1),
               tokens.begin() + static_cast<std::ptrdiff_t>(last));
  // Blanks around it keep it apart from what it was glued to ("R$1").
  tokens[first] = {TokenKind::kSpoken, " " + std::move(spoken) + " "};
}

std::string W(std::string_view utf8) {
  return Utf8ToCp1252(utf8);
}

}  // namespace zb::reading
