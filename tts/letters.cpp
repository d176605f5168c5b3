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
  if (IsAsciiLetter(c)) return kVowels.find(c) == std::string_view::npos;
  return kAccentedConsonants.find(c) != std::string_view::npos;
}

bool IsKeptPunctuation(char c) {
  return kKeptPunctuation.find(c) != std::string_view::npos;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Cp1252Upper(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 32);
  switch (b) {
    case 0x9A:  // š
    case 0x9C:  // œ
    case 0x9E:  // ž
      return static_cast<char>(b - 16);
    case 0xFF:  // ÿ
      return '\x9F';
    default:
      return c;
  }
}

std::string Cp1252Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Cp1252Upper(c);
  return out;
}

}  // namespace zb::tts
