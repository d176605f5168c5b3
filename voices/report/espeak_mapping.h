// espeak-ng's Brazilian Portuguese phoneme names mapped to the voice's
// alphabet, so that its readings can be compared with the engine's.
#pragma once

#include <string>
#include <vector>

#include "voices/report/reading.h"

namespace zb::report {

// Maps the names of one word (stress marks in front, as EspeakReader gives
// them). Where espeak writes two sounds alike the spelling decides: its
// "l j" is our "L" as many times as the word spells "lh" (a Windows-1252
// word). Notation that carries no sound of its own (";", the "@-" after a
// syllable-final tap) is dropped; a nasal coda ("N", or "m", "n" before a
// consonant or at the end) nasalises the vowel before it, and a nasal vowel
// before a glide or a reduced e is a nasal diphthong. A name without an
// equivalent is kept with "?" in front, so that it counts as an error.
// The stressed phone is the primary stress, else the last secondary one.
Reading MapEspeakReading(const std::vector<std::string>& names, const std::string& spelling);

}  // namespace zb::report
