// Numbers in context: with their unit or the noun they count (in its
// gender), percentages, ranges (10-20 "dez a vinte"), multiplication (3x
// "três vezes", 3x4 "três por quatro"), simple fractions (1/2 "meio" or
// "meia"), decimals and negatives. Digit runs with hyphens that are no range
// (telephones, postal codes) are read digit by digit.
#include <string>

#include "reading/agreement.h"
#include "reading/quantity.h"
#include "reading/readers.h"
#include "reading/units.h"

namespace zb::reading {
namespace {

// Two plain numbers joined by a hyphen that read as a range: small numbers
// in order, or two years.
bool IsRange(const Token& left, const Token& right) {
  uint64_t a = 0, b = 0;
  if (!DigitsValue(left.text, a) || !DigitsValue(right.text, b) || a >= b) return false;
  if (left.text.front() == '0' || right.text.front() == '0') return false;
  const bool small = left.text.size() <= 3 && right.text.size() <= 3;
  const bool years = left.text.size() == 4 && right.text.size() == 4 && a >= 1000 && b <= 2999;
  return small || years;
}

// The gender a number at tokens[i] takes from what it counts: its unit, or
// the noun after it (past "a N" of a range).
Gender GenderOfWhatFollows(const Tokens& tokens, size_t i, size_t after,
                           const ReadingLists& lists) {
  if (const UnitMatch unit = UnitAt(tokens, after); unit.last != 0) return unit.gender;
  if (after == i + 1) return CountedGender(tokens, i, lists);
  // A number written with points or decimals: look from its last token.
  return CountedGender(tokens, after - 1, lists);
}

const char* FractionWord(uint64_t denominator, bool plural) {
  switch (denominator) {
    case 3:
      return plural ? "terços" : "terço";
    case 4:
      return plural ? "quartos" : "quarto";
    case 5:
      return plural ? "quintos" : "quinto";
    case 6:
      return plural ? "sextos" : "sexto";
    case 7:
      return plural ? "sétimos" : "sétimo";
    case 8:
      return plural ? "oitavos" : "oitavo";
    case 9:
      return plural ? "nonos" : "nono";
    default:
      return plural ? "décimos" : "décimo";
  }
}

// 1/2, 3/4, 2/3 (dates took those with two-digit parts).
bool ReadFraction(Tokens& tokens, size_t i, const ReadingLists& lists) {
  uint64_t n = 0, d = 0;
  const Token& top = At(tokens, i);
  const Token& bottom = At(tokens, i + 2);
  if (!top.IsNumber() || top.text.size() != 1 || !At(tokens, i + 1).IsSymbol('/') ||
      !bottom.IsNumber() || bottom.text.size() > 2 || !DigitsValue(top.text, n) ||
      !DigitsValue(bottom.text, d) || n == 0 || d < 2 || d > 10 || n >= d) {
    return false;
  }
  if (At(tokens, i + 3).IsSymbol('/') || At(tokens, i + 3).IsNumber()) return false;
  std::string words;
  size_t last = i + 3;
  const UnitMatch unit = UnitAt(tokens, last);
  if (d == 2) {
    // meio quilo, meia xícara.
    const Gender g = unit.last ? unit.gender : CountedGender(tokens, i + 2, lists);
    words = g == Gender::kFeminine ? "meia" : "meio";
    if (unit.last) {
      words += " " + unit.one;
      last = unit.last;
    }
  } else {
    words = CardinalWords(n) + " " + W(FractionWord(d, n > 1));
    // um quarto de quilo.
    if (unit.last) {
      words += " de " + unit.one;
      last = unit.last;
    }
  }
  Replace(tokens, i, last, words);
  return true;
}

// 3x, 3x4, 3 x 4; between two names a score (Brasil 3x1 Argentina) "a".
bool ReadMultiplication(Tokens& tokens, const Quantity& q) {
  size_t x = q.last;
  const bool attached = !At(tokens, x).IsBlank();
  if (!attached) ++x;
  const Token& mark = At(tokens, x);
  if (!mark.IsWord() || (mark.text != "x" && mark.text != "X")) return false;
  size_t right = x + 1;
  if (At(tokens, right).IsBlank()) ++right;
  if (!At(tokens, right).IsNumber()) {
    // Times: 3x "três vezes", 2x "duas vezes", 1x "uma vez".
    if (!attached || At(tokens, x + 1).IsWord()) return false;
    const std::string words = QuantityWords(q, Gender::kFeminine) + (q.IsOne() ? " vez" : " vezes");
    Replace(tokens, q.first, x + 1, words);
    return true;
  }
  const size_t before = PreviousNonBlank(tokens, q.first);
  const size_t after = NextNonBlank(tokens, right + 1);
  const bool score = before != kNone && tokens[before].IsWord() &&
                     IsUpperLetter(tokens[before].text[0]) && At(tokens, after).IsWord() &&
                     IsUpperLetter(At(tokens, after).text[0]);
  tokens[x] = {TokenKind::kSpoken, score ? " a " : " por "};
  return false;  // the two numbers are read on as numbers
}

// Digit runs joined by hyphens that are no range: each run digit by digit.
bool ReadHyphenatedDigits(Tokens& tokens, size_t i) {
  if (!At(tokens, i + 1).IsSymbol('-') || !At(tokens, i + 2).IsNumber()) return false;
  size_t last = i + 1;
  std::string words = DigitWords(tokens[i].text);
  while (At(tokens, last).IsSymbol('-') && At(tokens, last + 1).IsNumber()) {
    words += " " + DigitWords(tokens[last + 1].text);
    last += 2;
  }
  Replace(tokens, i, last, words);
  return true;
}

}  // namespace

void ReadQuantities(Tokens& tokens, const ReadingLists& lists) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].IsNumber()) continue;
    if (ReadFraction(tokens, i, lists)) continue;
    // 10-20: the hyphen is "a" and both numbers agree with what follows.
    if (At(tokens, i + 1).IsSymbol('-') && At(tokens, i + 2).IsNumber() &&
        !At(tokens, i + 3).IsSymbol('-')) {
      if (IsRange(tokens[i], tokens[i + 2])) {
        const Gender g = GenderOfWhatFollows(tokens, i + 2, i + 3, lists);
        auto q = ParseQuantity(tokens, i);
        tokens[i + 1] = {TokenKind::kSpoken, " a "};
        Replace(tokens, q->first, i + 1, QuantityWords(*q, g));
        i = q->first;
        continue;
      }
    }
    if (At(tokens, i + 1).IsSymbol('-') && ReadHyphenatedDigits(tokens, i)) continue;
    auto q = ParseQuantity(tokens, i);
    if (!q) {
      Replace(tokens, i, i + 1, DigitWords(tokens[i].text));
      continue;
    }
    if (ReadMultiplication(tokens, *q)) {
      i = q->first;
      continue;
    }
    // 1 ½: "um e meio".
    size_t half = q->last + (At(tokens, q->last).IsBlank() ? 1 : 0);
    if (q->decimals.empty() && At(tokens, half).IsSymbol('\xBD')) {
      const Gender g = CountedGender(tokens, half, lists);
      const std::string words =
          QuantityWords(*q, g) + (g == Gender::kFeminine ? " e meia" : " e meio");
      Replace(tokens, q->first, half + 1, words);
      i = q->first;
      continue;
    }
    if (const UnitMatch unit = UnitAt(tokens, q->last); unit.last != 0) {
      const std::string words =
          QuantityWords(*q, unit.gender) + " " + (q->IsOne() ? unit.one : unit.many);
      Replace(tokens, q->first, unit.last, words);
      i = q->first;
      continue;
    }
    const Gender g =
        q->decimals.empty() ? CountedGender(tokens, q->last - 1, lists) : Gender::kMasculine;
    std::string words = QuantityWords(*q, g);
    // um milhão de pessoas.
    const size_t noun = CountedNoun(tokens, q->last - 1);
    if (q->decimals.empty() && TakesDeBeforeNoun(q->value) && noun != kNone &&
        Lower(tokens[noun].text) != "de") {
      words += " de";
    }
    Replace(tokens, q->first, q->last, words);
    i = q->first;
  }
}

}  // namespace zb::reading
