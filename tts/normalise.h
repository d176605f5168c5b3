// Text normalisation, the first stage of the engine: numbers, letter runs
// without vowels, abbreviations before a point and symbols are written out
// as Brazilian-Portuguese words. All texts are Windows-1252.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tts/dictionaries.h"

namespace zb::tts {

// The stage: the text to be spoken, untrimmed, to the text for the
// tokeniser. Never fails; abbreviations are expanded from the dictionary
// (which may be empty).
std::string NormaliseText(std::string_view text, const AbbreviationDictionary& abbreviations);

// The spoken name of a character ("espaço", " sê", "A grave", ...); the
// empty text for a character without a name (controls, 127-160, 221-223).
std::string CharacterName(unsigned char code);

// Reads the number that starts at text[pos] (a digit) and moves pos past it.
// Positions count from 0. Digit runs with a dash are read digit by digit;
// leading zeros are spoken; at most fifteen digits form one number; a point
// followed by exactly three digits is a thousands point; º ª o. a. os. as.
// make an ordinal.
std::string ReadNumberToken(std::string_view text, size_t& pos);

// 0 to 999 999 999 999 999 in words. Ends in a blank when its last group is
// a scale word ("mil ", "um milhão ").
std::string CardinalWords(int64_t value);

struct GroupWordsResult {
  std::string words;
  // The words contain an inner " e " (as in "cento e dez").
  bool innerE = false;
};

// The words of one group of three digits ("000" to "999").
GroupWordsResult GroupWords(std::string_view digits);

enum class Gender { kMasculine, kFeminine };

// The ordinal words of 0 to 1999; from 2000 on, the cardinal words.
std::string OrdinalWords(int64_t value, Gender gender);

// Reads the letter run (hyphens after letters included) that starts at
// text[pos] and moves pos past it. A run of consonants alone is spelled
// letter by letter unless a point follows and the dictionary knows it.
std::string ReadWordToken(std::string_view text, size_t& pos,
                          const AbbreviationDictionary& abbreviations);

}  // namespace zb::tts
