// Ordinals written with º and ª: "primeiro", "terceira", "vigésimo
// primeiro". The mark gives the gender. A degree sign after a small number
// before a word is the ordinal mark typed wrongly (1° lugar).
#include <string>

#include "reading/number_words.h"
#include "reading/readers.h"

namespace zb::reading {
namespace {

constexpr uint64_t kLargestMistypedOrdinal = 10;

// Degrees Celsius or Fahrenheit follow: 25ºC.
bool TemperatureAfter(const Tokens& tokens, size_t k) {
  const Token& t = At(tokens, k);
  return t.IsWord() && (t.text == "C" || t.text == "F");
}

}  // namespace

void ReadOrdinals(Tokens& tokens, const ReadingLists&) {
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    uint64_t value = 0;
    if (!tokens[i].IsNumber() || !DigitsValue(tokens[i].text, value)) continue;
    if (i > 0 && (tokens[i - 1].IsSymbol('.') || tokens[i - 1].IsSymbol(','))) continue;
    const Token& mark = tokens[i + 1];
    Gender gender = Gender::kMasculine;
    if (mark.IsSymbol('\xAA')) {
      gender = Gender::kFeminine;
    } else if (mark.IsSymbol('\xB0')) {
      const Token& next = At(tokens, i + 3);
      const bool word_follows =
          At(tokens, i + 2).IsBlank() && next.IsWord() && !IsUpperLetter(next.text[0]);
      if (value > kLargestMistypedOrdinal || !word_follows) continue;
    } else if (!mark.IsSymbol('\xBA')) {
      continue;
    }
    if (TemperatureAfter(tokens, i + 2)) continue;
    Replace(tokens, i, i + 2, OrdinalWords(value, gender));
  }
}

}  // namespace zb::reading
