/*
 * Gathers a number spread over several tokens and turns it into words. ParseQuantity records the
 * span from first up to, but not including, last, which callers replace with the words.
 * QuantityWords looks at how the number was written as well as at its value.
 */
#include "reading/quantity.h"

namespace zb::reading {
namespace {

constexpr size_t kDigitByDigitLength = 8;

bool MinusBefore(const Tokens& tokens, size_t i) {
  if (i == 0 || !tokens[i - 1].IsSymbol('-')) return false;
  if (i == 1) return true;
  // After another number, as in 10-20, the hyphen is no minus.
  const Token& before = tokens[i - 2];
  return before.IsBlank() || before.IsSymbol('(');
}

}  // namespace

std::optional<Quantity> ParseQuantity(const Tokens& tokens, size_t i) {
  if (!At(tokens, i).IsNumber()) return std::nullopt;
  Quantity q;
  q.first = i;
  q.digits = tokens[i].text;
  size_t j = i + 1;
  // Thousands points: groups of exactly three digits after at most three.
  if (q.digits.size() <= 3 && q.digits.front() != '0') {
    while (At(tokens, j).IsSymbol('.') && At(tokens, j + 1).IsNumber() &&
           tokens[j + 1].text.size() == 3) {
      q.digits += tokens[j + 1].text;
      q.grouped = true;
      j += 2;
    }
  }
  const Token& mark = At(tokens, j);
  // Once points have grouped thousands, a further point is no decimal mark: 1.234 is 1234, while
  // 3.14 and 0.500 have decimals.
  if ((mark.IsSymbol(',') || (mark.IsSymbol('.') && !q.grouped)) && At(tokens, j + 1).IsNumber()) {
    q.decimal_mark = mark.text[0];
    q.decimals = tokens[j + 1].text;
    j += 2;
  }
  q.last = j;
  if (!DigitsValue(q.digits, q.value) || q.value > kMaxCardinal) return std::nullopt;
  if (MinusBefore(tokens, i)) {
    q.negative = true;
    // The span now takes in the hyphen, so first can lie before i.
    q.first = i - 1;
  }
  return q;
}

std::string QuantityWords(const Quantity& q, Gender gender) {
  std::string words = q.negative ? "menos " : "";
  // "007" and "12345678" go digit by digit; "0" and "12.345.678" are cardinals.
  const bool by_digit =
      !q.grouped && q.decimals.empty() &&
      ((q.digits.size() > 1 && q.digits.front() == '0') || q.digits.size() >= kDigitByDigitLength);
  words += by_digit ? DigitWords(q.digits) : CardinalWords(q.value, gender);
  if (!q.decimals.empty()) {
    words += q.decimal_mark == ',' ? W(" vírgula ") : " ponto ";
    words += DecimalDigitWords(q.decimals);
  }
  return words;
}

}  // namespace zb::reading
