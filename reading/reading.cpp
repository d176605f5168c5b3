#include "reading/reading.h"

#include <array>

#include "reading/readers.h"

namespace zb::reading {

std::string ReadAsSpoken(std::string_view text, const ReadingLists& lists) {
  // Order matters: addresses keep their points and digits from the others;
  // abbreviations come before the numbers they introduce (nº 5, p. 3); money,
  // dates and times before plain numbers; roman numerals before capital
  // words are spelled.
  using Reader = void (*)(Tokens&, const ReadingLists&);
  static constexpr std::array<Reader, 10> kReaders = {
      ReadWebAddresses, ReadAbbreviations, ReadMoney,         ReadDates,    ReadTimes,
      ReadOrdinals,     ReadQuantities,    ReadRomanNumerals, ReadAcronyms, ReadSymbols};
  Tokens tokens = Tokenise(ReadTypography(text));
  for (const Reader reader : kReaders) reader(tokens, lists);
  return JoinTokens(tokens);
}

}  // namespace zb::reading
