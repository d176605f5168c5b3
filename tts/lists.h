// The lists that pass between the engine's stages. Each is a plain ordered
// list of Windows-1252 lines; every stage makes a new list from the one
// before it and the caller drops the old one.
#pragma once

#include <string>
#include <vector>

namespace zb::tts {

// Tokens of a text, as TokeniseForProsody makes them.
using TokenList = std::vector<std::string>;
// Tokens with their intonation codes, as AssignIntonation makes them.
using CodedTokenList = std::vector<std::string>;
// Phoneme lines of the words, as TranscribeTokens makes them.
using PhonemeList = std::vector<std::string>;
// Written by rules in front of a phoneme of a PhonemeList that is timed
// without the stress lengthening.
inline constexpr char kUnstressedMark = '\xA8';  // ¨
// The lines of a synthesizer phoneme file, as BuildPhonemeLines makes them.
using PhoLineList = std::vector<std::string>;

}  // namespace zb::tts
