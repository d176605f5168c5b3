// Character sets and case rules of Windows-1252 text shared by the engine's
// stages.
#pragma once

#include <string>
#include <string_view>

#include "base/text.h"

namespace zb::tts {

// A-Z, a-z and the accented letters of Portuguese (84 characters):
// À Á Â Ã Ç É Ê Ì Í Ñ Ó Ô Õ Ù Ú Ü and their lower-case forms.
bool IsWordLetter(char c);

// The consonants B-Z without the vowels, both cases, and Ç Ñ ç ñ
// (46 characters).
bool IsConsonant(char c);

// Blank and ! ( ) , . : ; ? (9 characters).
bool IsKeptPunctuation(char c);

bool IsDigit(char c);

// Upper case by the code page's rules (base/text.h).
using zb::Cp1252Upper;

}  // namespace zb::tts
