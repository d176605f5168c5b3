// One word as a reader pronounces it, in the voice's phoneme alphabet.
#pragma once

#include <string>
#include <vector>

namespace zb::report {

struct Reading {
  std::vector<std::string> phones;
  // Index into phones of the stressed vowel; -1 when the reader marks none.
  int stressed = -1;
};

// Whether a phone is a syllable's vowel (oral, reduced or nasal, nasal
// diphthongs included), as opposed to a glide or a consonant.
bool IsNucleus(const std::string& phone);

// The stressed index, or the only nucleus of a word that has just one.
int StressedOrOnlyNucleus(const Reading& reading);

// The phones separated by blanks, "'" before the stressed one.
std::string Written(const Reading& reading);

}  // namespace zb::report
