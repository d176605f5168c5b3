// Brazilian-Portuguese number words for the reading layer: cardinals in
// both genders with the "e" a speaker puts before the last group, ordinals,
// digits one by one and decimals. Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zb::reading {

enum class Gender { kMasculine, kFeminine };

// The largest number read as a cardinal: 999 trillion and the rest.
constexpr uint64_t kMaxCardinal = 999'999'999'999'999;

// 0 to kMaxCardinal. The gender is that of the thousands and units ("duas
// mil e duzentas"); millions and above stay masculine ("dois milhões").
// "e" stands before the last group when it is below 100 or a whole hundred
// (2024 "dois mil e vinte e quatro", 1234 "mil duzentos e trinta e quatro").
std::string CardinalWords(uint64_t value, Gender gender = Gender::kMasculine);

// A cardinal that ends in a whole million, billion or trillion ("um milhão",
// "três bilhões") takes "de" before its noun.
bool TakesDeBeforeNoun(uint64_t value);

// 1 to 1999 ("vigésimo primeiro", "milésimo"); 0 and from 2000 the cardinal.
std::string OrdinalWords(uint64_t value, Gender gender = Gender::kMasculine);

// Each digit by its word: "007" "zero zero sete".
std::string DigitWords(std::string_view digits);

// The digits after a decimal comma: leading zeros one by one, the rest as a
// number up to three digits, longer ones digit by digit ("05" "zero cinco").
std::string DecimalDigitWords(std::string_view digits);

// The value of a run of digits, or nothing past kMaxCardinal.
bool DigitsValue(std::string_view digits, uint64_t& value);

}  // namespace zb::reading
