// Two readings of a word compared phone by phone: the edit distance that
// the phoneme error rate sums, and whether the stressed vowels line up.
#pragma once

#include <cstddef>

#include "voices/report/reading.h"

namespace zb::report {

struct WordComparison {
  size_t edits = 0;             // substitutions, insertions and deletions
  size_t reference_length = 0;  // phones of the reference reading
  // The stressed phones of both are paired in the alignment (a word with a
  // single vowel counts as stressed on it), or neither reading has one.
  bool stress_agrees = false;
};

// Compares a reading with the reference it is measured against.
WordComparison CompareReadings(const Reading& reading, const Reading& reference);

}  // namespace zb::report
