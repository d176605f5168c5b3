// A number as written at a point of the token list: digits with thousands
// points ("1.234.567"), a decimal part after a comma (or a point not followed
// by exactly three digits), a minus sign before it. Shared by the readers of
// money, units and numbers in context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "reading/number_words.h"
#include "reading/tokens.h"

namespace zb::reading {

struct Quantity {
  size_t first = 0;         // the minus sign or the first digits
  size_t last = 0;          // one past the last token of the number
  std::string digits;       // the integer part, points removed
  std::string decimals;     // empty without a decimal part
  char decimal_mark = ',';  // ',' or '.'
  bool grouped = false;     // written with thousands points
  bool negative = false;
  uint64_t value = 0;  // of the integer part

  // Exactly one, without decimals: the singular of its noun.
  bool IsOne() const { return value == 1 && decimals.empty(); }
  bool IsPlainInteger() const { return decimals.empty() && !negative; }
};

// The number whose first digits are tokens[i]; nothing when tokens[i] is not
// a digit run or the value is beyond what can be read. A minus sign is taken
// when it stands at the start, after a blank or after "(".
std::optional<Quantity> ParseQuantity(const Tokens& tokens, size_t i);

// Its words: the integer part in the gender given (digit by digit when it has
// a leading zero or eight digits or more without points), then "vírgula" or
// "ponto" and the decimals; "menos" before a negative one.
std::string QuantityWords(const Quantity& q, Gender gender = Gender::kMasculine);

}  // namespace zb::reading
