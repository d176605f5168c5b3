// Amounts of money as a Brazilian says them: "mil duzentos e trinta e quatro
// reais e cinquenta e seis centavos", "um real", "dois milhões de reais".
#include <string>

#include "reading/number_words.h"
#include "reading/quantity.h"
#include "reading/readers.h"

namespace zb::reading {
namespace {

struct Currency {
  const char* one;
  const char* many;
  Gender gender;
};

const Currency kReal{"real", "reais", Gender::kMasculine};
const Currency kDollar{"dólar", "dólares", Gender::kMasculine};
const Currency kEuro{"euro", "euros", Gender::kMasculine};
const Currency kPound{"libra", "libras", Gender::kFeminine};

// The currency sign at tokens[i] and the index after it, or nothing.
const Currency* SignAt(const Tokens& tokens, size_t i, size_t& after) {
  const Token& t = tokens[i];
  if (t.IsWord() && (t.text == "R" || t.text == "US") && At(tokens, i + 1).IsSymbol('$')) {
    after = i + 2;
    return t.text == "R" ? &kReal : &kDollar;
  }
  after = i + 1;
  if (t.IsSymbol('$')) return &kDollar;
  if (t.IsSymbol('\x80')) return &kEuro;
  if (t.IsSymbol('\xA3')) return &kPound;
  return nullptr;
}

// A scale word written after the amount ("R$ 2 mi", "R$ 1,5 milhão"): the
// word in full, singular for one, or empty.
std::string ScaleAt(const Tokens& tokens, size_t k, const Quantity& q) {
  if (!At(tokens, k).IsWord()) return "";
  const std::string w = Lower(tokens[k].text);
  const bool one = q.value == 1;
  if (w == "mil") return "mil";
  if (w == "mi" || w == W("milhão") || w == W("milhões")) return one ? W("milhão") : W("milhões");
  if (w == "bi" || w == W("bilhão") || w == W("bilhões")) return one ? W("bilhão") : W("bilhões");
  if (w == "tri" || w == W("trilhão") || w == W("trilhões")) {
    return one ? W("trilhão") : W("trilhões");
  }
  return "";
}

std::string AmountWords(const Quantity& q, const Currency& c, const std::string& scale) {
  const std::string one = W(c.one), many = W(c.many);
  if (!scale.empty()) {
    const Gender g = scale == "mil" ? c.gender : Gender::kMasculine;
    return QuantityWords(q, g) + " " + scale + (scale == "mil" ? " " : " de ") + many;
  }
  if (q.decimals.size() > 2) return QuantityWords(q, c.gender) + " " + many;
  uint64_t cents = 0;
  DigitsValue(q.decimals, cents);
  if (q.decimals.size() == 1) cents *= 10;
  const std::string sign = q.negative ? "menos " : "";
  const std::string cent_words = CardinalWords(cents) + (cents == 1 ? " centavo" : " centavos");
  if (q.value == 0) return sign + (cents == 0 ? "zero " + many : cent_words);
  std::string words = sign + CardinalWords(q.value, c.gender) +
                      (TakesDeBeforeNoun(q.value) ? " de " : " ") + (q.value == 1 ? one : many);
  if (cents > 0) words += " e " + cent_words;
  return words;
}

}  // namespace

void ReadMoney(Tokens& tokens, const ReadingLists&) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    size_t k = 0;
    if (const Currency* c = SignAt(tokens, i, k)) {
      // The sign before the amount: R$ 1.234,56, US$100, € 50.
      if (At(tokens, k).IsBlank()) ++k;
      const auto q = ParseQuantity(tokens, k);
      if (!q || q->negative) continue;
      size_t last = q->last;
      size_t s = last + (At(tokens, last).IsBlank() ? 1 : 0);
      const std::string scale = ScaleAt(tokens, s, *q);
      if (!scale.empty()) last = s + 1;
      Replace(tokens, i, last, AmountWords(*q, *c, scale));
      continue;
    }
    // The sign after the amount: 50 €, 20£.
    const auto q = ParseQuantity(tokens, i);
    if (!q) continue;
    size_t s = q->last + (At(tokens, q->last).IsBlank() ? 1 : 0);
    size_t after = 0;
    const Currency* c = s < tokens.size() ? SignAt(tokens, s, after) : nullptr;
    if (c != &kEuro && c != &kPound) continue;
    Replace(tokens, q->first, after, AmountWords(*q, *c, ""));
    i = q->first;
  }
}

}  // namespace zb::reading
