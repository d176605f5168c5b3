// Dates as they are said: "vinte e cinco de dezembro de dois mil e vinte e
// três", "primeiro de janeiro". The first day of a month is an ordinal.
#include <array>
#include <string>

#include "reading/number_words.h"
#include "reading/readers.h"

namespace zb::reading {
namespace {

const std::array<const char*, 12> kMonths = {"janeiro",  "fevereiro", "março",    "abril",
                                             "maio",     "junho",     "julho",    "agosto",
                                             "setembro", "outubro",   "novembro", "dezembro"};

// The value of a digit run of min..max digits within [low, high].
bool NumberIn(const Token& t, size_t min, size_t max, uint64_t low, uint64_t high,
              uint64_t& value) {
  return t.IsNumber() && t.text.size() >= min && t.text.size() <= max &&
         DigitsValue(t.text, value) && value >= low && value <= high;
}

bool IsMonthName(const Token& t) {
  if (!t.IsWord()) return false;
  const std::string w = Lower(t.text);
  for (const char* month : kMonths) {
    if (w == W(month)) return true;
  }
  return false;
}

std::string DayWords(uint64_t day) {
  return day == 1 ? "primeiro" : CardinalWords(day);
}

std::string YearWords(const Token& t) {
  uint64_t year = 0;
  DigitsValue(t.text, year);
  return t.text.front() == '0' ? DigitWords(t.text) : CardinalWords(year);
}

// A separator between the parts of a date.
bool IsDateSeparator(const Token& t, char mark) {
  return t.IsSymbol(mark);
}

// The token after the date is no further digit or separator (so 1/2/3/4
// and 25/12/2023/1 are left alone).
bool EndsHere(const Tokens& tokens, size_t k) {
  const Token& t = At(tokens, k);
  return !(t.Is(TokenKind::kSymbol) && (t.text == "/" || t.text == "." || t.text == "-") &&
           At(tokens, k + 1).IsNumber()) &&
         !t.IsNumber();
}

}  // namespace

void ReadDates(Tokens& tokens, const ReadingLists&) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    uint64_t day = 0, month = 0, year = 0;
    if (i > 0 && (tokens[i - 1].IsNumber() || tokens[i - 1].IsSymbol('/'))) continue;
    for (const char mark : {'/', '.', '-'}) {
      if (!NumberIn(At(tokens, i), 1, 2, 1, 31, day) || !IsDateSeparator(At(tokens, i + 1), mark) ||
          !NumberIn(At(tokens, i + 2), 1, 2, 1, 12, month)) {
        continue;
      }
      const std::string start = DayWords(day) + " de " + W(kMonths[month - 1]);
      // 25/12/2023, 25.12.2023, 25-12-2023, 25/12/23.
      if (IsDateSeparator(At(tokens, i + 3), mark) &&
          NumberIn(At(tokens, i + 4), mark == '/' ? 2 : 4, 4, 0, 9999, year) &&
          At(tokens, i + 4).text.size() != 3 && EndsHere(tokens, i + 5)) {
        Replace(tokens, i, i + 5, start + " de " + YearWords(tokens[i + 4]));
        break;
      }
      // 25/12 without a year, told from the fraction 1/2 by a two-digit part.
      if (mark == '/' && EndsHere(tokens, i + 3) &&
          (tokens[i].text.size() == 2 || tokens[i + 2].text.size() == 2)) {
        Replace(tokens, i, i + 3, start);
        break;
      }
    }
    if (tokens[i].Is(TokenKind::kSpoken)) continue;
    // 12/2023: a month and its year.
    if (NumberIn(At(tokens, i), 1, 2, 1, 12, month) && At(tokens, i + 1).IsSymbol('/') &&
        NumberIn(At(tokens, i + 2), 4, 4, 1000, 2999, year) && EndsHere(tokens, i + 3)) {
      Replace(tokens, i, i + 3, W(kMonths[month - 1]) + " de " + CardinalWords(year));
      continue;
    }
    // "1 de maio" and "dia 1": the first is "primeiro".
    if (At(tokens, i).IsNumber() && tokens[i].text == "1") {
      const size_t de = NextNonBlank(tokens, i + 1);
      const bool before_month = de == i + 2 && Lower(At(tokens, de).text) == "de" &&
                                IsMonthName(At(tokens, NextNonBlank(tokens, de + 1)));
      const size_t before = PreviousNonBlank(tokens, i);
      const Token& next = At(tokens, i + 1);
      const bool phrase_ends =
          i + 1 >= tokens.size() || next.IsBlank() ||
          (next.text.size() == 1 &&
           std::string_view(".,;!?)").find(next.text[0]) != std::string_view::npos);
      const bool after_dia = before != kNone && before + 2 == i && tokens[before].IsWord() &&
                             Lower(tokens[before].text) == "dia" && phrase_ends;
      if (before_month || after_dia) Replace(tokens, i, i + 1, "primeiro");
    }
  }
}

}  // namespace zb::reading
