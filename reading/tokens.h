// The pieces a text is cut into for reading: words, digit runs, blanks and
// single symbols, and the spoken words that replace a span once a reader has
// taken it. Every reader of the layer works on this list. Text is
// Windows-1252 throughout.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zb::reading {

enum class TokenKind {
  kWord,    // letters (accented ones included)
  kNumber,  // digits 0-9
  kBlank,   // blanks, tabs, line ends
  kSymbol,  // any other single character
  kSpoken,  // words a reader has written; later readers leave them alone
};

struct Token {
  TokenKind kind = TokenKind::kSymbol;
  std::string text;

  bool Is(TokenKind k) const { return kind == k; }
  bool IsSymbol(char c) const {
    return kind == TokenKind::kSymbol && text.size() == 1 && text[0] == c;
  }
  bool IsWord() const { return kind == TokenKind::kWord; }
  bool IsNumber() const { return kind == TokenKind::kNumber; }
  bool IsBlank() const { return kind == TokenKind::kBlank; }
};

using Tokens = std::vector<Token>;

Tokens Tokenise(std::string_view text);
// The tokens' texts joined, runs of blanks made one, no blank before a
// closing mark, no blank at either end.
std::string JoinTokens(const Tokens& tokens);

// Letters of Windows-1252: A-Z, a-z, the accented letters (not × and ÷), š
// œ ž Š Œ Ž Ÿ.
bool IsLetter(char c);
bool IsDigit(char c);
bool IsUpperLetter(char c);
// Lower case by the code page's rules.
std::string Lower(std::string_view text);
std::string Upper(std::string_view text);

// A word whose letters are all capitals ("INSS"; at least one letter).
bool IsAllCapitals(std::string_view word);
// A word starting with a capital followed by at least one small letter.
bool IsCapitalised(std::string_view word);

// Index helpers over the list: the next or previous token that is not a
// blank, or tokens.size() / npos when there is none.
constexpr size_t kNone = static_cast<size_t>(-1);
size_t NextNonBlank(const Tokens& tokens, size_t from);
size_t PreviousNonBlank(const Tokens& tokens, size_t before);
// The token at i, or an empty symbol past the end.
const Token& At(const Tokens& tokens, size_t i);

// Replaces tokens [first, last) with one spoken token.
void Replace(Tokens& tokens, size_t first, size_t last, std::string spoken);

// Windows-1252 text of a UTF-8 literal: the readers' words are written
// readably in the source.
std::string W(std::string_view utf8);

}  // namespace zb::reading
