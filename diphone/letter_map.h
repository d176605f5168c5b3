// The translator's first step: every character becomes plain characters,
// letters with diacritics a base letter followed by an accent mark.
#pragma once

#include <string>
#include <string_view>

namespace zb::diphone {

// The replacement of a code from 128 to 255, or nullptr when the code has
// none (codes below 128 give nullptr too).
const char* LetterMapReplacement(unsigned char code);

// The mapped text: w and y next to letters become u and i, an apostrophe
// after d is dropped, control codes and unmapped codes become " \x01 ".
std::string MapLetters(std::string_view text);

}  // namespace zb::diphone
