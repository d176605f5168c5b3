/*
 * Sorts single Windows-1252 characters into sets by searching constant strings. Accented bytes are
 * compared char to char, so the result is the same whether char is signed or not. NUL is in no
 * set, as a string_view leaves out the terminator.
 */
#include "tts/letters.h"

#include <string_view>

namespace zb::tts {
namespace {

// The accented letters of Portuguese, upper case then lower case.
constexpr std::string_view kAccentedLetters =
    "\xC0\xC1\xC2\xC3\xC7\xC9\xCA\xCC\xCD\xD1\xD3\xD4\xD5\xD9\xDA\xDC"
    "\xE0\xE1\xE2\xE3\xE7\xE9\xEA\xEC\xED\xF1\xF3\xF4\xF5\xF9\xFA\xFC";
// Ç Ñ ç ñ
constexpr std::string_view kAccentedConsonants = "\xC7\xD1\xE7\xF1";
constexpr std::string_view kVowels = "AEIOUaeiou";
constexpr std::string_view kKeptPunctuation = " !(),.:;?";

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool IsWordLetter(char c) {
  return IsAsciiLetter(c) || kAccentedLetters.find(c) != std::string_view::npos;
}

bool IsConsonant(char c) {
  // ASCII letters are settled here, with W and Y as consonants because kVowels lacks them.
  if (IsAsciiLetter(c)) return kVowels.find(c) == std::string_view::npos;
  return kAccentedConsonants.find(c) != std::string_view::npos;
}

bool IsKeptPunctuation(char c) {
  return kKeptPunctuation.find(c) != std::string_view::npos;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace zb::tts
