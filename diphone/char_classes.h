// The character classes the translator's steps test, on Windows-1252 bytes.
#pragma once

#include <string_view>

namespace zb::diphone {

// The character that stands for anything the translator cannot map.
inline constexpr char kUnmappedChar = '\x01';

inline bool IsIn(char c, std::string_view members) {
  return members.find(c) != std::string_view::npos;
}

inline bool IsRuleVowel(char c) {
  return IsIn(c, "AEIOUaeiou");
}

inline bool IsRuleLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline bool IsRuleConsonant(char c) {
  return IsRuleLetter(c) && !IsRuleVowel(c);
}

// Double quote, apostrophe, ^, backquote and ~: diaeresis, acute,
// circumflex, grave and tilde after their letter.
inline bool IsAccentMark(char c) {
  return IsIn(c, "\"'^`~");
}

inline bool IsRuleWordChar(char c) {
  return IsRuleLetter(c) || IsAccentMark(c);
}

inline bool IsRulePunctuation(char c) {
  return IsIn(c, " !,.:;?");
}

inline bool IsAOVowel(char c) {
  return IsIn(c, "AOao");
}

inline bool IsEIVowel(char c) {
  return IsIn(c, "EIei");
}

inline bool IsGQLetter(char c) {
  return c == 'g' || c == 'q';
}

}  // namespace zb::diphone
