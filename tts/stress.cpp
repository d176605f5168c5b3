/*
 * Finds the stressed letter of a Windows-1252 word in two passes from its end. The first looks for
 * an accent, which settles the matter, and notes whether there is a plain vowel. The second runs a
 * state machine over the letters, keeping a provisional answer that earlier letters may replace. A
 * separate check picks out the words spoken without stress.
 */
#include "tts/stress.h"

#include <string>

#include "base/text.h"

namespace zb::tts {
namespace {

// Lower case by the code page's rules (the inverse of Cp1252Upper).
char Cp1252Lower(char c) {
  // Unsigned, because a plain char may be negative above 0x7F and would miss these ranges. 0xD7 is
  // the multiplication sign and has no lower case.
  const auto u = static_cast<unsigned char>(c);
  if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) {
    return static_cast<char>(u + 32);
  }
  switch (u) {
    case 0x8A:  // Š
    case 0x8C:  // Œ
    case 0x8E:  // Ž
      return static_cast<char>(u + 16);
    case 0x9F:  // Ÿ
      return static_cast<char>(0xFF);
    default:
      return c;
  }
}

bool IsIn(char c, std::string_view set) {
  return set.find(c) != std::string_view::npos;
}

const std::string& StressAccents() {
  static const std::string set = Utf8ToCp1252("àáâãéêíóôõú");
  return set;
}

const std::string& PlainVowels() {
  static const std::string set = Utf8ToCp1252("aeiouwyü");
  return set;
}

// What the letters read so far, from the end, have shown; it decides what the next one to the left
// means.
enum class State {
  kStart,
  kFinalVowel,
  kPenult,
  kPenultIU,
  kQuCheck,
  kPenultUI,
  kFinalU,
  kFinalI,
  kFinalUI,
  kOxytone,
  kFinalM,
};

}  // namespace

int FindStressedLetter(std::string_view word) {
  std::string w;
  // One byte gives one byte, so positions in w are positions in word.
  for (char c : word) w += Cp1252Lower(c);
  const int n = static_cast<int>(w.size());

  bool has_plain_vowel = false;
  for (int here = n; here >= 1; --here) {
    const char c = w[here - 1];
    // Going from the end, the last accent wins: "órgão" gives 4, not 1.
    if (IsIn(c, StressAccents())) return here;
    if (IsIn(c, PlainVowels())) has_plain_vowel = true;
  }
  if (!has_plain_vowel) return 0;

  // Read from the last letter back; r is the answer so far.
  int r = 0;
  State state = State::kStart;
  for (int here = n; here >= 1; --here) {
    const char c = w[here - 1];
    const bool aeo = c == 'a' || c == 'e' || c == 'o';
    switch (state) {
      case State::kStart:
        if (aeo) {
          r = here, state = State::kFinalVowel;
        } else if (c == 'u') {
          r = here, state = State::kFinalU;
        } else if (c == 'i') {
          r = here, state = State::kFinalI;
        } else if (c == 's') {
          // A final s does not move the stress.
        } else if (c == 'm') {
          state = State::kFinalM;
        } else {
          state = State::kOxytone;
        }
        break;
      case State::kFinalVowel:
        if (c == 'u') {
          state = State::kQuCheck;
        } else if (IsIn(c, PlainVowels())) {
          // Two vowels end the word and the first takes the stress: "tia" gives 2.
          return here;
        } else {
          state = State::kPenult;
        }
        break;
      case State::kPenult:
        if (aeo) return here;
        // Only provisional, as a, e or o just before takes the stress from the glide: "baixo"
        // gives 2, not 3.
        if (c == 'i' || c == 'u') r = here, state = State::kPenultIU;
        break;
      case State::kPenultIU:
        if (aeo) return here;
        if (c != 'u') return r;
        state = State::kPenultUI;
        break;
      case State::kQuCheck:
        // The u between this letter and the final vowel is silent after g, q.
        if (c == 'g' || c == 'q') {
          // here + 2 is the final vowel. In "pegue" the u is skipped and the search goes on to the
          // e at 2.
          r = here + 2, state = State::kPenult;
        } else {
          return here + 1;
        }
        break;
      case State::kPenultUI:
        // In "quilo" the u is silent and the i at 3 is stressed; in "ruivo" the u at 2 is.
        return (c == 'g' || c == 'q') ? here + 2 : here + 1;
      case State::kFinalU:
        return (aeo || c == 'i') ? here : r;
      case State::kFinalI:
        if (aeo) {
          // The state stays, so a u before this vowel is still checked for g or q.
          r = here;
        } else if (c == 'u') {
          state = State::kFinalUI;
        } else {
          return r;
        }
        break;
      case State::kFinalUI:
        return (c == 'g' || c == 'q') ? here + 2 : here + 1;
      case State::kOxytone:
        if (IsIn(c, PlainVowels())) return here;
        break;
      case State::kFinalM:
        if (c == 'i' || c == 'o' || c == 'u') return here;
        if (c == 'a' || c == 'e') {
          r = here, state = State::kFinalVowel;
        } else {
          state = State::kStart;
        }
        break;
    }
  }
  // Reached when the letters run out first: "ua" ends in kQuCheck and keeps 2.
  return r;
}

bool IsUnstressedWord(std::string_view word) {
  // Counts bytes, so NÃO is three here and has to be listed. The comparison below is exact: "por"
  // is not matched.
  if (word.size() < 3) return true;
  static const std::string kWords[] = {"POR", "DAS", "DOS", "COM", Utf8ToCp1252("NÃO"), "SIM"};
  for (const std::string& w : kWords) {
    if (word == w) return true;
  }
  return false;
}

}  // namespace zb::tts
