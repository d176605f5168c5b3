// Letters said by their names, and the test of whether a capital word can be
// read as a Portuguese word at all.
#pragma once

#include <string>
#include <string_view>

namespace zb::reading {

// "INSS" "i êne ésse ésse"; accented letters by their base letter's name.
std::string LetterNames(std::string_view word);

// The word splits into Portuguese syllables: consonant onsets (single,
// CH LH NH QU GU, a stop or F or V before R or L, PS PN), vowels, and the
// endings S R L M N Z X or NS. "ONU", "SUS", "PETROBRAS" can; "INSS",
// "IBGE", "CPF" cannot.
bool IsPronounceable(std::string_view word);

}  // namespace zb::reading
