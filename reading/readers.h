// The readers of the layer, one per kind of everyday text, applied in this
// order by ReadAsSpoken (reading.h). Each rewrites what it recognises into
// spoken words and leaves the rest for the next.
#pragma once

#include <string>
#include <string_view>

#include "reading/lists.h"
#include "reading/tokens.h"

namespace zb::reading {

// Before the text is cut into tokens: quotes, apostrophes, dashes, the
// ellipsis, bullets, line ends and the code page's other typography into
// what they mean (a pause, a join, nothing).
std::string ReadTypography(std::string_view text);

// E-mail and web addresses by their parts: "arroba", "ponto", "barra".
void ReadWebAddresses(Tokens& tokens, const ReadingLists& lists);
// Sr., Dr., Av., pág., nº, D. and R. before a name, and the shipped list.
void ReadAbbreviations(Tokens& tokens, const ReadingLists& lists);
// R$, US$, €, £ with their amounts.
void ReadMoney(Tokens& tokens, const ReadingLists& lists);
// 25/12/2023, 25/12, 25.12.2023, 12/2023; "1 de maio", "dia 1".
void ReadDates(Tokens& tokens, const ReadingLists& lists);
// 14:30, 14h30, 14h, meio-dia and meia-noite.
void ReadTimes(Tokens& tokens, const ReadingLists& lists);
// 1º, 3ª, 21º.
void ReadOrdinals(Tokens& tokens, const ReadingLists& lists);
// Every other number: units, percentages, ranges, multiplication,
// fractions, decimals, negatives, in the gender of the noun counted.
void ReadQuantities(Tokens& tokens, const ReadingLists& lists);
// Pedro II, século XXI, II Guerra.
void ReadRomanNumerals(Tokens& tokens, const ReadingLists& lists);
// INSS, IBGE spelled; ONU, SUS read as words.
void ReadAcronyms(Tokens& tokens, const ReadingLists& lists);
// What is left of the symbols: & € £ ° ½ § × and the like.
void ReadSymbols(Tokens& tokens, const ReadingLists& lists);

}  // namespace zb::reading
