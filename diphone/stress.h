// Marks the stressed vowel of a word by turning it into an upper-case letter.
#pragma once

#include "diphone/words.h"

namespace zb::diphone {

// Leaves the word unmarked when it was read with an accent mark, has no
// vowel, or has one vowel and does not end in l.
void MarkStress(DiphoneWord& word);

}  // namespace zb::diphone
