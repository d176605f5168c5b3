/*
 * Recognises a unit of measure in the token list and returns its singular and plural words with
 * the index just past it, leaving the list unchanged. UnitAt tries the percent and degree signs
 * first, then looks a word up in kUnits and extends it with a power or a speed ending. A last of 0
 * means no unit, since a match ends at k + 1 or later.
 */
#include "reading/units.h"

#include <array>

namespace zb::reading {
namespace {

struct Unit {
  const char* symbol;
  const char* one;
  const char* many;
  Gender gender;
};

// Symbols match by exact case, so "L" needs its own row and "KM" is not found. The names are UTF-8
// until W converts them.
const std::array<Unit, 13> kUnits = {{
    {"km", "quilômetro", "quilômetros", Gender::kMasculine},
    {"m", "metro", "metros", Gender::kMasculine},
    {"cm", "centímetro", "centímetros", Gender::kMasculine},
    {"mm", "milímetro", "milímetros", Gender::kMasculine},
    {"kg", "quilo", "quilos", Gender::kMasculine},
    {"g", "grama", "gramas", Gender::kMasculine},
    {"mg", "miligrama", "miligramas", Gender::kMasculine},
    {"l", "litro", "litros", Gender::kMasculine},
    {"L", "litro", "litros", Gender::kMasculine},
    {"ml", "mililitro", "mililitros", Gender::kMasculine},
    {"mL", "mililitro", "mililitros", Gender::kMasculine},
    {"min", "minuto", "minutos", Gender::kMasculine},
    {"h", "hora", "horas", Gender::kFeminine},
}};

UnitMatch Make(size_t last, std::string one, std::string many, Gender gender) {
  return {last, std::move(one), std::move(many), gender};
}

bool IsDegree(const Token& t) {
  // Both the degree sign and the ordinal º are accepted; neither byte counts as a letter, so "ºC"
  // splits into symbol and word.
  return t.IsSymbol('\xB0') || t.IsSymbol('\xBA');
}

}  // namespace

UnitMatch UnitAt(const Tokens& tokens, size_t k) {
  if (At(tokens, k).IsBlank()) ++k;
  const Token& t = At(tokens, k);
  if (t.IsSymbol('%')) return Make(k + 1, "por cento", "por cento", Gender::kMasculine);
  if (IsDegree(t)) {
    const Token& scale = At(tokens, k + 1);
    if (scale.IsWord() && scale.text == "C") {
      return Make(k + 2, "grau Celsius", "graus Celsius", Gender::kMasculine);
    }
    if (scale.IsWord() && scale.text == "F") {
      return Make(k + 2, "grau Fahrenheit", "graus Fahrenheit", Gender::kMasculine);
    }
    return Make(k + 1, "grau", "graus", Gender::kMasculine);
  }
  if (!t.IsWord()) return {};
  for (const Unit& unit : kUnits) {
    if (t.text != unit.symbol) continue;
    std::string one = W(unit.one), many = W(unit.many);
    size_t last = k + 1;
    const Token& power = At(tokens, last);
    const bool length = unit.symbol[std::string_view(unit.symbol).size() - 1] == 'm';
    // "m2" arrives as word and number, "m²" as word and symbol. In "m25" the number is "25", so no
    // power is taken and the check below rejects the match.
    if (length && (power.IsSymbol('\xB2') || (power.IsNumber() && power.text == "2"))) {
      one += " quadrado";
      many += " quadrados";
      ++last;
    } else if (length && (power.IsSymbol('\xB3') || (power.IsNumber() && power.text == "3"))) {
      one += W(" cúbico");
      many += W(" cúbicos");
      ++last;
    } else if (At(tokens, last).IsSymbol('/') && At(tokens, last + 1).IsWord() &&
               (tokens[last + 1].text == "h" || tokens[last + 1].text == "s")) {
      // Open to units other than lengths, so "l/s" gives "litro por segundo", but not after a
      // power, as the branches exclude each other.
      const std::string per = tokens[last + 1].text == "h" ? " por hora" : " por segundo";
      one += per;
      many += per;
      last += 2;
    }
    // A unit is a word of its own: 5 m, not 5 metros or 5 mais.
    if (At(tokens, last).IsNumber() || At(tokens, last).IsWord()) return {};
    return Make(last, one, many, unit.gender);
  }
  return {};
}

}  // namespace zb::reading
