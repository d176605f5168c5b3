// Character sets and case rules of Windows-1252 text shared by the engine's
// stages.
#pragma once

#include <string>
#include <string_view>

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

// Upper case by the code page's own rules: a-z, the accented letters
// à-þ (not ÷), š, œ, ž and ÿ; ß and µ have no upper-case form here.
char Cp1252Upper(char c);
std::string Cp1252Upper(std::string_view text);

}  // namespace zb::tts
