#include "diphone/letter_map.h"

#include <array>

#include "diphone/char_classes.h"

namespace zb::diphone {
namespace {

// Replacements of codes 128 to 223; nullptr where a code has none. Codes 128
// to 167 follow the DOS Latin layout, 192 to 255 that of Windows-1252, whose
// lower-case letters 224 to 255 map as their capitals 32 codes below. The
// accent marks follow their letter: ' acute, ` grave, ^ circumflex,
// ~ tilde, " diaeresis.
constexpr std::array<const char*, 96> kLetterMapTable = {
    // 128-135
    "ss",
    "u\"",
    "e'",
    "a^",
    "a~",
    "a`",
    "a'",
    "ss",
    // 136-143
    "e^",
    "e\"",
    "e`",
    "i\"",
    "i^",
    "i`",
    "a~",
    "a'",
    // 144-151
    "e'",
    "ae",
    "-",
    "o^",
    "o~",
    "o`",
    "u^",
    "u`",
    // 152-159
    "y-",
    "o~",
    "u\"",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    // 160-167
    "a'",
    "i'",
    "o'",
    "u'",
    "nh",
    "nh",
    nullptr,
    "\xA7",
    // 168-175
    "?",
    nullptr,
    nullptr,
    "\xAA",
    nullptr,
    "!",
    "\"",
    "\"",
    // 176-183
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    // 184-191
    nullptr,
    nullptr,
    nullptr,
    "\xBA",
    nullptr,
    nullptr,
    nullptr,
    "?",
    // 192-199
    "a`",
    "a'",
    "a^",
    "a~",
    "a~",
    "a",
    "ae",
    "ss",
    // 200-207
    "e`",
    "e'",
    "e^",
    "e\"",
    "i`",
    "i'",
    "i^",
    "i\"",
    // 208-215
    nullptr,
    "nh",
    "o`",
    "o'",
    "o^",
    "o~",
    "o`",
    "x",
    // 216-223
    "0",
    "u`",
    "u'",
    "u^",
    "u",
    nullptr,
    nullptr,
    nullptr,
};

constexpr char kUnmappedElement[] = {' ', kUnmappedChar, ' ', '\0'};

}  // namespace

const char* LetterMapReplacement(unsigned char code) {
  if (code < 128) return nullptr;
  return kLetterMapTable[(code >= 224 ? code - 32 : code) - 128];
}

std::string MapLetters(std::string_view text) {
  // The w and y changes go into a working copy so that the neighbours of
  // later characters are seen as already changed.
  std::string work(text);
  std::string mapped;
  mapped.reserve(text.size() + text.size() / 2);
  const size_t n = work.size();
  for (size_t i = 0; i < n; ++i) {
    const bool letter_before = i > 0 && IsRuleLetter(work[i - 1]);
    const bool letter_after = i + 1 < n && IsRuleLetter(work[i + 1]);
    char& c = work[i];
    if (c == 'W' || c == 'w') {
      if (letter_before || letter_after) c = 'u';
    } else if (c == 'Y' || c == 'y') {
      const bool alone_before = i == 0 || work[i - 1] == ' ';
      const bool alone_after = i + 1 == n || work[i + 1] == ' ';
      if (letter_before || letter_after || (alone_before && alone_after)) c = 'i';
    } else if (c == '\'' && i > 0 && (work[i - 1] == 'D' || work[i - 1] == 'd')) {
      continue;
    }
    const auto code = static_cast<unsigned char>(c);
    if (code < 32) {
      mapped += kUnmappedElement;
    } else if (code < 128) {
      mapped += c;
    } else if (const char* replacement = LetterMapReplacement(code)) {
      mapped += replacement;
    } else {
      mapped += kUnmappedElement;
    }
  }
  return mapped;
}

}  // namespace zb::diphone
