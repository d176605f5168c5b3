/*
 * Builds number words from tables that are made once and then only read. A cardinal is cut into
 * groups of three digits; GroupWords words a group, CardinalWords adds its scale word and chooses
 * between "e" and a plain blank as the joint. Ordinals instead take one table word for each
 * non-zero decimal place, joined by blanks. DigitsValue goes the other way, from text to a number,
 * and DecimalDigitWords uses it to hand short decimals to CardinalWords.
 */
#include "reading/number_words.h"

#include <array>
#include <vector>

#include "reading/tokens.h"

namespace zb::reading {
namespace {

// The digit itself is the index, so the order of entries matters. The empty strings hold places
// that have no word of their own, such as tens[1], which the teens cover; the code below steps
// around them.
struct Tables {
  std::array<std::string, 10> units{W("zero"),  W("um"),   W("dois"), W("três"), W("quatro"),
                                    W("cinco"), W("seis"), W("sete"), W("oito"), W("nove")};
  std::array<std::string, 10> teens{W("dez"),      W("onze"),    W("doze"),      W("treze"),
                                    W("quatorze"), W("quinze"),  W("dezesseis"), W("dezessete"),
                                    W("dezoito"),  W("dezenove")};
  std::array<std::string, 10> tens{"",
                                   "",
                                   W("vinte"),
                                   W("trinta"),
                                   W("quarenta"),
                                   W("cinquenta"),
                                   W("sessenta"),
                                   W("setenta"),
                                   W("oitenta"),
                                   W("noventa")};
  // Masculine; the feminine ends in -as. 1 is "cento" ("cem" alone).
  std::array<std::string, 10> hundreds{"",
                                       W("cento"),
                                       W("duzentos"),
                                       W("trezentos"),
                                       W("quatrocentos"),
                                       W("quinhentos"),
                                       W("seiscentos"),
                                       W("setecentos"),
                                       W("oitocentos"),
                                       W("novecentos")};
  std::array<std::string, 10> ordinal_units{"",          W("primeiro"), W("segundo"), W("terceiro"),
                                            W("quarto"), W("quinto"),   W("sexto"),   W("sétimo"),
                                            W("oitavo"), W("nono")};
  std::array<std::string, 10> ordinal_tens{"",
                                           W("décimo"),
                                           W("vigésimo"),
                                           W("trigésimo"),
                                           W("quadragésimo"),
                                           W("quinquagésimo"),
                                           W("sexagésimo"),
                                           W("septuagésimo"),
                                           W("octogésimo"),
                                           W("nonagésimo")};
  std::array<std::string, 10> ordinal_hundreds{"",
                                               W("centésimo"),
                                               W("ducentésimo"),
                                               W("trecentésimo"),
                                               W("quadringentésimo"),
                                               W("quingentésimo"),
                                               W("sexcentésimo"),
                                               W("septingentésimo"),
                                               W("octingentésimo"),
                                               W("noningentésimo")};
  // From the trillions down to the thousands.
  std::array<std::string, 4> scale_one{W("trilhão"), W("bilhão"), W("milhão"), W("mil")};
  std::array<std::string, 4> scale_many{W("trilhões"), W("bilhões"), W("milhões"), W("mil")};
};

// Built at the first call rather than at program start, so no other static object can meet the
// tables before they are filled.
const Tables& T() {
  static const Tables tables;
  return tables;
}

// Works for the ordinals because their table words end in "o": "primeiro" gives "primeira". The
// word must not be empty.
std::string Feminine(std::string word) {
  word.back() = 'a';
  return word;
}

// 1 to 999.
std::string GroupWords(unsigned group, Gender gender) {
  const Tables& t = T();
  // Only the exact hundred is "cem". It has to be caught before the split into digits, where 1 in
  // the hundreds place means "cento", as in 101 "cento e um".
  if (group == 100) return W("cem");
  const unsigned h = group / 100, d = (group / 10) % 10, u = group % 10;
  std::vector<std::string> parts;
  if (h == 1) {
    parts.push_back(t.hundreds[1]);
  } else if (h > 1) {
    std::string word = t.hundreds[h];
    // Changes the "o" before the final "s": "duzentos" becomes "duzentas". "cento" has no feminine
    // and does not come here.
    if (gender == Gender::kFeminine) word.replace(word.size() - 2, 1, "a");
    parts.push_back(word);
  }
  // 10 to 19 are single words picked by the units digit, so 16 takes teens[6], "dezesseis", and no
  // units word follows.
  if (d == 1) {
    parts.push_back(t.teens[u]);
  } else {
    if (d > 1) parts.push_back(t.tens[d]);
    if (u == 1 || u == 2) {
      parts.push_back(gender == Gender::kFeminine ? (u == 1 ? W("uma") : W("duas")) : t.units[u]);
    } else if (u > 0) {
      // A units digit of 0 adds nothing; otherwise 20 would come out as "vinte e zero".
      parts.push_back(t.units[u]);
    }
  }
  std::string words;
  for (const std::string& part : parts) words += (words.empty() ? "" : " e ") + part;
  return words;
}

}  // namespace

std::string CardinalWords(uint64_t value, Gender gender) {
  if (value == 0) return T().units[0];
  // A larger value would not fit the five groups and would lose its leading digits, so it is read
  // as the maximum instead.
  if (value > kMaxCardinal) value = kMaxCardinal;
  // Five groups of three digits, trillions first.
  std::array<unsigned, 5> groups{};
  for (int g = 4; g >= 0; --g) {
    groups[static_cast<size_t>(g)] = static_cast<unsigned>(value % 1000);
    value /= 1000;
  }
  // Finds the lowest group that is not zero, the last one spoken. 1'500'000 splits into 0, 0, 1,
  // 500, 0 and gives 3. The search ends because zero has already returned above.
  int last = 4;
  while (groups[static_cast<size_t>(last)] == 0) --last;
  std::string words;
  for (int g = 0; g <= last; ++g) {
    const unsigned group = groups[static_cast<size_t>(g)];
    if (group == 0) continue;
    // The thousands and units agree with the noun; milhão and above are
    // masculine nouns themselves.
    const Gender group_gender = g >= 3 ? gender : Gender::kMasculine;
    std::string part;
    // One thousand is "mil", one million "um milhão".
    if (!(g == 3 && group == 1)) part = GroupWords(group, group_gender);
    if (g < 4) {
      // The plural follows the group, not the whole value: 1'500'000 has group 1 in the millions,
      // hence "milhão". The units group has no scale word, and the tables have no fifth entry for
      // it.
      const std::string& scale = group == 1 ? T().scale_one[g] : T().scale_many[g];
      part += (part.empty() ? "" : " ") + scale;
    }
    if (!words.empty()) {
      // 1'230'500 shows both joints: 230 is neither below 100 nor a whole hundred and is not last,
      // so a blank precedes "duzentos e trinta mil"; 500 is last and a whole hundred, so "e
      // quinhentos" follows.
      words += (g == last && (group < 100 || group % 100 == 0)) ? " e " : " ";
    }
    words += part;
  }
  return words;
}

bool TakesDeBeforeNoun(uint64_t value) {
  // The lower bound is needed because 0 also divides evenly by a million.
  return value >= 1'000'000 && value % 1'000'000 == 0;
}

std::string OrdinalWords(uint64_t value, Gender gender) {
  // Past this line the thousands digit can only be 0 or 1, so one word, "milésimo", covers it.
  if (value == 0 || value >= 2000) return CardinalWords(value, gender);
  const Tables& t = T();
  std::vector<std::string> parts;
  if (value >= 1000) parts.push_back(W("milésimo"));
  if (const auto h = (value / 100) % 10; h > 0) parts.push_back(t.ordinal_hundreds[h]);
  if (const auto d = (value / 10) % 10; d > 0) parts.push_back(t.ordinal_tens[d]);
  if (const auto u = value % 10; u > 0) parts.push_back(t.ordinal_units[u]);
  std::string words;
  for (const std::string& part : parts) {
    // Every part takes the gender, not just the last: 21 is "vigésima primeira".
    words += (words.empty() ? "" : " ") + (gender == Gender::kFeminine ? Feminine(part) : part);
  }
  return words;
}

std::string DigitWords(std::string_view digits) {
  std::string words;
  for (const char c : digits) {
    // Other characters are skipped, which also keeps the index below within the ten units. Text
    // without digits gives an empty string.
    if (!IsDigit(c)) continue;
    words += (words.empty() ? "" : " ") + T().units[static_cast<size_t>(c - '0')];
  }
  return words;
}

std::string DecimalDigitWords(std::string_view digits) {
  if (digits.size() > 3) return DigitWords(digits);
  std::string words;
  size_t i = 0;
  // Stops before the last digit, so "00" still ends in a number: "zero" from here and "zero" from
  // CardinalWords. "050" gives "zero cinquenta".
  while (i + 1 < digits.size() && digits[i] == '0') {
    words += T().units[0] + " ";
    ++i;
  }
  uint64_t value = 0;
  DigitsValue(digits.substr(i), value);
  return words + CardinalWords(value);
}

bool DigitsValue(std::string_view digits, uint64_t& value) {
  // Cleared before the checks, so an empty or overlong run leaves 0. ReadMoney ignores the result
  // and counts on this for amounts without cents.
  value = 0;
  // Fifteen digits are just what kMaxCardinal holds, so the sum below cannot overflow. Leading
  // zeros count towards the length.
  if (digits.empty() || digits.size() > 15) return false;
  for (const char c : digits) {
    if (!IsDigit(c)) return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return true;
}

}  // namespace zb::reading
