// Where a word is stressed: an accented vowel when it has one, otherwise the
// Portuguese default read from the end of the word (paroxytone after a final
// vowel, oxytone after most consonants, with the glides and "gu"/"qu" of the
// spelling taken into account).
#pragma once

#include <string_view>

namespace zb::tts {

// The position (from 1) of the stressed letter of a word, in either case;
// 0 when the word has neither an accented vowel nor a plain vowel.
int FindStressedLetter(std::string_view word);

// Short function words that are spoken without stress: fewer than three
// characters, or one of POR DAS DOS COM NÃO SIM (upper case).
bool IsUnstressedWord(std::string_view word);

}  // namespace zb::tts
