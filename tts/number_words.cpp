// Numbers in Brazilian-Portuguese words: the digit-run reader of the
// normaliser and the cardinal and ordinal spellers behind it.
#include <array>
#include <string>
#include <vector>

#include "base/text.h"
#include "tts/letters.h"
#include "tts/normalise.h"

namespace zb::tts {
namespace {

// Tables are written in UTF-8 for reading and held as Windows-1252.
std::vector<std::string> Cp1252Table(std::initializer_list<const char*> utf8) {
  std::vector<std::string> table;
  for (const char* word : utf8) table.push_back(Utf8ToCp1252(word));
  return table;
}

struct NumberTables {
  std::vector<std::string> units = Cp1252Table(
      {"zero", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"});
  std::vector<std::string> teens =
      Cp1252Table({"dez", "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete",
                   "dezoito", "dezenove"});
  // Index 2 to 9.
  std::vector<std::string> tens = Cp1252Table({"", "", "vinte", "trinta", "quarenta", "cinqüenta",
                                               "sessenta", "setenta", "oitenta", "noventa"});
  // Index 1 to 9; 100 alone is "cem".
  std::vector<std::string> hundreds =
      Cp1252Table({"", "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos", "seiscentos",
                   "setecentos", "oitocentos", "novecentos"});
  // Groups 1 (trillions) to 5 (units) of the fifteen-digit form.
  std::vector<std::string> scale_singular =
      Cp1252Table({"trilhão ", "bilhão ", "milhão ", "mil ", ""});
  std::vector<std::string> scale_plural =
      Cp1252Table({"trilhões ", "bilhões ", "milhões ", "mil ", ""});
  // Masculine ordinals, index 1 to 9.
  std::vector<std::string> ordinal_units =
      Cp1252Table({"", "primeiro", "segundo", "terceiro", "quarto", "quinto", "sexto", "sétimo",
                   "oitavo", "nono"});
  std::vector<std::string> ordinal_tens =
      Cp1252Table({"", "décimo", "vigésimo", "trigésimo", "quadragésimo", "quinquagésimo",
                   "sexagésimo", "septuagésimo", "octagésimo", "nonagésimo"});
  std::vector<std::string> ordinal_hundreds = Cp1252Table(
      {"", "centésimo", "ducentésimo", "tricentésimo", "quadrigentésimo", "quingentésimo",
       "seiscentésimo", "septigentésimo", "octigentésimo", "nongentésimo"});
  std::string ordinal_thousand = "mil\xE9simo";  // milésimo
  std::string traco = "tra\xE7o";                // traço
};

const NumberTables& Tables() {
  static const NumberTables tables;
  return tables;
}

constexpr int64_t kDigitLimit = 100'000'000'000'000;  // 10^14: a value below takes one more digit
constexpr int64_t kMaxCardinal = 999'999'999'999'999;

int DigitValue(char c) {
  return c - '0';
}

std::string Feminine(const std::string& word) {
  return word.substr(0, word.size() - 1) + "a";
}

// The ordinal suffix at text[pos]: its length and gender, plus the plural "s"
// of "os." and "as.". Length 0 when none is there.
struct OrdinalSuffix {
  size_t length = 0;
  Gender gender = Gender::kMasculine;
  bool plural = false;
};

// A point at pos followed by exactly three digits and then the end of the
// text or a character that is not a digit.
bool IsThousandsPoint(std::string_view text, size_t pos) {
  if (pos + 3 >= text.size()) return false;
  for (size_t i = pos + 1; i <= pos + 3; ++i) {
    if (!IsDigit(text[i])) return false;
  }
  return pos + 4 == text.size() || !IsDigit(text[pos + 4]);
}

OrdinalSuffix ReadOrdinalSuffix(std::string_view text, size_t pos) {
  const std::string_view rest = text.substr(pos);
  if (rest.starts_with('\xBA')) return {1, Gender::kMasculine, false};  // º
  if (rest.starts_with('\xAA')) return {1, Gender::kFeminine, false};   // ª
  if (rest.starts_with("o.")) return {2, Gender::kMasculine, false};
  if (rest.starts_with("a.")) return {2, Gender::kFeminine, false};
  if (rest.starts_with("os.")) return {3, Gender::kMasculine, true};
  if (rest.starts_with("as.")) return {3, Gender::kFeminine, true};
  return {};
}

}  // namespace

GroupWordsResult GroupWords(std::string_view digits) {
  const NumberTables& t = Tables();
  GroupWordsResult result;
  if (digits.size() != 3) return result;
  if (digits == "000") return result;
  if (digits == "100") {
    result.words = "cem";
    return result;
  }
  const int d1 = DigitValue(digits[0]);
  const int d2 = DigitValue(digits[1]);
  const int d3 = DigitValue(digits[2]);
  if (d1 != 0) {
    result.words = t.hundreds[d1];
    if (d2 != 0 || d3 != 0) {
      result.words += " e ";
      result.innerE = true;
    }
  }
  if (d2 == 1) {
    result.words += t.teens[d3];
    return result;
  }
  if (d2 >= 2) {
    result.words += t.tens[d2];
    if (d3 != 0) {
      result.words += " e ";
      result.innerE = true;
    }
  }
  if (d3 != 0) result.words += t.units[d3];
  return result;
}

std::string CardinalWords(int64_t value) {
  const NumberTables& t = Tables();
  if (value == 0) return "zero";
  if (value < 0) {
    // Not made by the reader, which takes the sign apart; kept readable.
    const uint64_t magnitude = 0 - static_cast<uint64_t>(value);
    if (magnitude > kMaxCardinal) return "menos " + CardinalWords(kMaxCardinal + 1);
    return "menos " + CardinalWords(static_cast<int64_t>(magnitude));
  }
  if (value > kMaxCardinal) {
    // Beyond fifteen digits there are no scale words: read digit by digit.
    std::string words;
    for (char c : std::to_string(value)) words += (words.empty() ? "" : " ") + t.units[c - '0'];
    return words;
  }
  std::string digits = std::to_string(value);
  digits.insert(0, 15 - digits.size(), '0');

  std::array<std::string, 5> group_words;
  int last_group = -1;
  bool last_inner_e = false;
  for (int g = 0; g < 5; ++g) {
    const std::string_view group = std::string_view(digits).substr(g * 3, 3);
    GroupWordsResult words = GroupWords(group);
    if (group != "000") {
      const std::string& scale = group == "001" ? t.scale_singular[g] : t.scale_plural[g];
      if (!scale.empty()) words.words += " " + scale;
    }
    if (!words.words.empty()) {
      last_group = g;
      last_inner_e = words.innerE;
    }
    group_words[g] = std::move(words.words);
  }
  std::string result;
  for (int g = 0; g < 5; ++g) {
    if (g == last_group && !result.empty() && !last_inner_e) result += "e ";
    result += group_words[g];
  }
  // "um mil" is said "mil"; "um milhão" stays.
  if (result.starts_with("um mil") && !result.starts_with("um milh")) result.erase(0, 3);
  return result;
}

std::string OrdinalWords(int64_t value, Gender gender) {
  const NumberTables& t = Tables();
  if (value >= 2000 || value < 0) return CardinalWords(value);
  if (value == 0) return "zero";
  const auto form = [gender](const std::string& word) {
    return gender == Gender::kFeminine ? Feminine(word) : word;
  };
  const int digits[4] = {static_cast<int>(value % 10), static_cast<int>(value / 10 % 10),
                         static_cast<int>(value / 100 % 10), static_cast<int>(value / 1000)};
  std::string result;
  for (int place = 0; place < 4; ++place) {
    const int d = digits[place];
    if (d == 0) continue;
    const std::string& word = place == 0   ? t.ordinal_units[d]
                              : place == 1 ? t.ordinal_tens[d]
                              : place == 2 ? t.ordinal_hundreds[d]
                                           : t.ordinal_thousand;
    result = form(word) + " " + result;
  }
  return Trim(result);
}

std::string ReadNumberToken(std::string_view text, size_t& pos) {
  const NumberTables& t = Tables();
  const size_t n = text.size();

  // A run of digits and dashes with a dash in it (a telephone number, a
  // code) is read character by character.
  size_t run_end = pos;
  bool has_dash = false;
  while (run_end < n && (IsDigit(text[run_end]) || text[run_end] == '-')) {
    has_dash = has_dash || text[run_end] == '-';
    ++run_end;
  }
  if (has_dash) {
    std::string words;
    for (; pos < run_end; ++pos) {
      words += " ";
      words += text[pos] == '-' ? t.traco : t.units[DigitValue(text[pos])];
    }
    return words;
  }

  // Leading zeros are spoken, all but a last one that stands alone.
  std::string zero_prefix;
  while (pos + 1 < n && text[pos] == '0' && IsDigit(text[pos + 1])) {
    zero_prefix += "zero ";
    ++pos;
  }

  // At most fifteen digits make one value; a point followed by exactly three
  // digits and then no further digit is a thousands point. A point is taken
  // only while a digit can still follow it into the value: otherwise the
  // point is left for the caller ("ponto") instead of vanishing.
  int64_t value = 0;
  while (pos < n) {
    if (IsDigit(text[pos])) {
      if (value >= kDigitLimit) break;
      value = value * 10 + DigitValue(text[pos]);
      ++pos;
    } else if (text[pos] == '.' && value < kDigitLimit && IsThousandsPoint(text, pos)) {
      ++pos;
    } else {
      break;
    }
  }

  const OrdinalSuffix suffix =
      pos < n && text[pos] != ' ' ? ReadOrdinalSuffix(text, pos) : OrdinalSuffix{};
  if (suffix.length == 0) return zero_prefix + CardinalWords(value);
  pos += suffix.length;
  return OrdinalWords(value, suffix.gender) + (suffix.plural ? "s" : "");
}

}  // namespace zb::tts
