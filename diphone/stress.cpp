#include "diphone/stress.h"

#include "base/text.h"
#include "diphone/char_classes.h"

namespace zb::diphone {
namespace {

// States of the right-to-left scan; 6 and 7 are final: 6 marks the
// character where it was entered, 7 the one after it.
enum : int { kMarkHere = 6, kMarkNext = 7 };

// The character at 0-based index i of word, or 0 outside it.
char At(const std::string& word, long i) {
  return (i >= 0 && i < static_cast<long>(word.size())) ? word[i] : '\0';
}

int NextStressState(int state, const std::string& w, long p) {
  const char c = w[p];
  switch (state) {
    case 0:
      if (IsIn(c, "aeo")) return 5;
      if (IsIn(c, "iu")) return 3;
      if (IsIn(c, "lnrxz")) return 1;
      if (c == 'm') return 2;
      if (c == 's') return 4;
      return 0;
    case 1:
      return IsRuleVowel(c) ? kMarkHere : 1;
    case 2:
      if (IsIn(c, "ae")) return 5;
      if (IsIn(c, "iu")) return 3;
      if (c == 'o') return kMarkHere;
      return 2;
    case 3:
      if (IsRuleConsonant(c)) return kMarkNext;
      if (At(w, p - 1) == 'u' && IsGQLetter(At(w, p - 2))) return kMarkNext;
      return kMarkHere;
    case 4:
      if (IsIn(c, "aeo")) return 5;
      if (IsIn(c, "iu")) return 3;
      return 4;
    case 5:
      if (IsIn(c, "aeo")) return kMarkHere;
      if (IsIn(c, "iu")) return 8;
      return 5;
    case 8: {
      if (IsRuleConsonant(c)) return kMarkNext;
      if (c == 'u' && IsGQLetter(At(w, p - 1))) return kMarkNext;
      const char c2 = At(w, p + 2);
      const char c3 = At(w, p + 3);
      if (IsIn(c2, "lmnrz") && ((c2 == 'n' && c3 == 'h') || (c2 == 'r' && c3 == 'r') ||
                                (IsRuleConsonant(c3) && c3 != 'h'))) {
        return kMarkNext;
      }
      return kMarkHere;
    }
    default:
      return state;
  }
}

}  // namespace

void MarkStress(DiphoneWord& word) {
  std::string& w = word.text;
  if (word.accent || word.vowel_count == 0) return;
  if (word.vowel_count == 1 && (w.empty() || w.back() != 'l')) return;

  int state = 0;
  for (long p = static_cast<long>(w.size()) - 1; p >= 0; --p) {
    state = NextStressState(state, w, p);
    if (state != kMarkHere && state != kMarkNext) continue;
    // The mark is made one step later, at p - 1; entered at the first
    // position, the scan ends with no mark.
    if (p == 0) return;
    char& marked = w[state == kMarkHere ? p : p + 1];
    marked = AsciiUpper(marked);
    return;
  }
}

}  // namespace zb::diphone
