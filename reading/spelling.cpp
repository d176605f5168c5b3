/*
 * Turns a word into the names of its letters, or decides whether it can be said as it stands; both
 * work on Windows-1252 bytes, with case and accents folded to a bare capital. The second is a
 * backtracking search: from a position it tries the possible onsets, takes the vowels, then tries
 * the possible endings, until the word is used up or no split is left.
 */
#include "reading/spelling.h"

#include <array>

#include "reading/tokens.h"

namespace zb::reading {
namespace {

// The plain capital of a letter: Á to A, ç to C.
char BaseLetter(char c) {
  const std::string upper = Upper(std::string(1, c));
  // The cast matters where char is signed: 0xC1 would otherwise be a negative number and match
  // none of the cases.
  switch (static_cast<unsigned char>(upper[0])) {
    case 0xC0:
    case 0xC1:
    case 0xC2:
    case 0xC3:
    case 0xC4:
    case 0xC5:
      return 'A';
    case 0xC7:
      return 'C';
    case 0xC8:
    case 0xC9:
    case 0xCA:
    case 0xCB:
      return 'E';
    case 0xCC:
    case 0xCD:
    case 0xCE:
    case 0xCF:
      return 'I';
    case 0xD1:
      return 'N';
    case 0xD2:
    case 0xD3:
    case 0xD4:
    case 0xD5:
    case 0xD6:
      return 'O';
    case 0xD9:
    case 0xDA:
    case 0xDB:
    case 0xDC:
      return 'U';
    case 0xDD:
      return 'Y';
    default:
      return upper[0];
  }
}

// Y counts as a vowel, and so never as a consonant below.
bool IsVowel(char c) {
  switch (BaseLetter(c)) {
    case 'A':
    case 'E':
    case 'I':
    case 'O':
    case 'U':
    case 'Y':
      return true;
    default:
      return false;
  }
}

bool IsConsonantLetter(char c) {
  const char b = BaseLetter(c);
  return b >= 'A' && b <= 'Z' && !IsVowel(c);
}

// The onsets that may begin a syllable at word[i], longest first.
size_t OnsetLengths(std::string_view w, size_t i, std::array<size_t, 3>& lengths) {
  size_t n = 0;
  const auto is = [&](size_t k, char c) { return i + k < w.size() && BaseLetter(w[i + k]) == c; };
  if (i < w.size() && IsConsonantLetter(w[i])) {
    const char first = BaseLetter(w[i]);
    const bool liquid_follows = is(1, 'R') || is(1, 'L');
    const bool digraph = (is(1, 'H') && (first == 'C' || first == 'L' || first == 'N')) ||
                         (is(1, 'U') && (first == 'Q' || first == 'G'));
    const bool cluster =
        liquid_follows && std::string_view("BCDFGKPTV").find(first) != std::string_view::npos;
    const bool ps = first == 'P' && (is(1, 'S') || is(1, 'N'));
    // The single letter stays available after a pair: in GUS, GU leaves no vowel before S, so G
    // with the vowel U is what succeeds.
    if (digraph || cluster || ps) lengths[n++] = 2;
    lengths[n++] = 1;
  }
  // No onset, for a syllable that opens with a vowel. With it at most three lengths are written,
  // the size of the array.
  lengths[n++] = 0;
  return n;
}

bool IsCodaLetter(char c) {
  return std::string_view("SRLMNZX").find(BaseLetter(c)) != std::string_view::npos;
}

// True when w from i to its end splits into syllables. A syllable takes at least one vowel, so the
// recursion moves forward and ends. INSS fails: after I, neither N nor NS as the ending leaves a
// rest with a vowel.
bool SyllablesFrom(std::string_view w, size_t i) {
  if (i == w.size()) return true;
  std::array<size_t, 3> onsets{};
  const size_t count = OnsetLengths(w, i, onsets);
  for (size_t o = 0; o < count; ++o) {
    size_t j = i + onsets[o];
    if (j >= w.size() || !IsVowel(w[j])) continue;
    while (j < w.size() && IsVowel(w[j])) ++j;
    // The syllable may end here, or after one or two (NS) coda letters.
    if (SyllablesFrom(w, j)) return true;
    if (j < w.size() && IsCodaLetter(w[j])) {
      if (SyllablesFrom(w, j + 1)) return true;
      if (BaseLetter(w[j]) == 'N' && j + 1 < w.size() && BaseLetter(w[j + 1]) == 'S' &&
          SyllablesFrom(w, j + 2)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

std::string LetterNames(std::string_view word) {
  static const std::array<const char*, 26> kNames = {
      "á",    "bê", "cê",  "dê",  "é",      "éfe", "gê",      "agá", "i",
      "jota", "cá", "éle", "ême", "êne",    "ó",   "pê",      "quê", "érre",
      "ésse", "tê", "u",   "vê",  "dáblio", "xis", "ípsilon", "zê"};
  std::string names;
  for (const char c : word) {
    const char b = BaseLetter(c);
    if (b < 'A' || b > 'Z') continue;
    names += (names.empty() ? "" : " ") + W(kNames[static_cast<size_t>(b - 'A')]);
  }
  return names;
}

bool IsPronounceable(std::string_view word) {
  for (const char c : word) {
    if (!IsLetter(c)) return false;
  }
  // The empty word is refused here because SyllablesFrom counts reaching the end as success.
  return !word.empty() && SyllablesFrom(word, 0);
}

}  // namespace zb::reading
