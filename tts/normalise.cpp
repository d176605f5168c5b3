// Text normalisation: everything that is not a plain word or a kept
// punctuation mark is written out as words for the later stages.
#include "tts/normalise.h"

#include <array>
#include <string>

#include "base/text.h"
#include "tts/letters.h"

namespace zb::tts {
namespace {

// CharacterNameTable, written in UTF-8 for reading and held as Windows-1252
// by code. The names of C and D begin with a blank, and the accents of some
// digits and letters fix their pronunciation; both are part of the names.
struct NameRange {
  int first;
  std::initializer_list<const char*> names;
};

const std::array<std::string, 256>& CharacterNameTable() {
  static const std::array<std::string, 256> table = [] {
    const NameRange ranges[] = {
        {32,
         {"espaço", "exclamação", "aspas", "sustenido", "cifrão", "porcento", "é comercial",
          "apóstrofo", "abre parênteses", "fecha parênteses", "asterisco", "mais", "vírgula",
          "traço", "ponto", "barra"}},
        {48, {"zéro", "um", "dois", "três", "quatro", "cinco", "seis", "séte", "oito", "nóve"}},
        {58,
         {"dois pontos", "ponto e vírgula", "menor que", "igual", "maior que", "interrogação",
          "arrôba"}},
        {65, {"a",    "bê", " sê", " dê", "é",      "éfe", "jê",      "agá", "i",
              "jóta", "cá", "éle", "ême", "êne",    "ó",   "pê",      "quê", "érre",
              "ésse", "tê", "u",   "vê",  "dábliu", "xis", "ípsilon", "zê"}},
        {91,
         {"abre colchete", "barra invertida", "fecha colchete", "circunflexo", "sublinhado",
          "crase"}},
        {123, {"abre chave", "barra vertical", "fecha chave", "til"}},
        {161,
         {"exclamação reversa", "centavos de dólar", "libras", "símbolo de moeda", "iene",
          "barra interrompida", "parágrafo", "trema", "copyright", "ordinal feminino",
          "Aspas esquerdas", "negação", "hífen", "Marca registrada", "mácron"}},
        {176,
         {"grau", "mais ou menos", "elevado ao quadrado", "elevado ao cubo", "acento agudo", "mi",
          "pi", "ponto no meio", "cedilha", "expoente um", "ordinal masculino", "aspas direitas",
          "um quarto", "um meio", "três quartos", "interrogação reversa"}},
        {192,
         {"A grave", "A agudo", "A circunflexo", "A com til", "A com trema", "A bola", "A É",
          "Cê cedilha", "É grave", "É agudo", "É circunflexo", "É com trema", "I grave", "I agudo",
          "I circunflexo"}},
        {207,
         {"I com trema", "Dê cortado", "N com til", "Ó grave", "Ó agudo", "Ó circunflexo",
          "Ó com til", "Ó tremado", "vezes", "Ó cortado", "U grave", "U agudo", "U circunflexo",
          "U com trema"}},
    };
    std::array<std::string, 256> names;
    for (const NameRange& range : ranges) {
      int code = range.first;
      for (const char* name : range.names) names[code++] = Utf8ToCp1252(name);
    }
    // Lower-case letters are named as their capitals, except j and n.
    for (int code = 'a'; code <= 'z'; ++code) names[code] = names[code - 32];
    names['j'] = "jota";
    names['n'] = "ene";
    return names;
  }();
  return table;
}

bool IsLineBreakOrTab(char c) {
  return c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::string CharacterName(unsigned char code) {
  // From 224 on, a lower-case accented letter is named as its capital (and
  // ÷ as ×); the codes above 220 that this reaches have no name.
  if (code >= 224) code = static_cast<unsigned char>(code - 32);
  if (code >= 221 && code <= 223) return "";
  return CharacterNameTable()[code];
}

std::string ReadWordToken(std::string_view text, size_t& pos,
                          const AbbreviationDictionary& abbreviations) {
  const size_t start = pos;
  bool consonants_only = true;
  while (pos < text.size() && IsWordLetter(text[pos])) {
    consonants_only = consonants_only && IsConsonant(text[pos]);
    ++pos;
    // One hyphen after a letter joins a compound (guarda-chuva).
    if (pos < text.size() && text[pos] == '-') ++pos;
  }
  const std::string word(text.substr(start, pos - start));
  if (!consonants_only) return word;
  // A run without vowels is spelled unless it is a known abbreviation
  // before a point.
  const bool point_follows = pos < text.size() && text[pos] == '.';
  if (point_follows && !abbreviations.LookupAbbreviation(word).empty()) return word;
  std::string spelled;
  for (char c : word) spelled += CharacterName(static_cast<unsigned char>(c));
  return spelled;
}

std::string NormaliseText(std::string_view text, const AbbreviationDictionary& abbreviations) {
  // A single character is said by its name ("5", "?", "C").
  std::string named;
  if (text.size() == 1) {
    named = CharacterName(static_cast<unsigned char>(text[0]));
    text = named;
  }
  const std::string_view s = text;
  const size_t n = s.size();
  const auto at = [&](size_t i) { return i < n ? s[i] : '\0'; };
  std::string out;
  size_t pos = 0;
  while (pos < n) {
    const char c = s[pos];
    if (c == '-' && pos > 0 && s[pos - 1] == ' ' && at(pos + 1) == ' ') {
      // A dash between blanks is a pause.
      out += ',';
      ++pos;
    } else if (c == '-' && IsDigit(at(pos + 1))) {
      out += "menos ";
      ++pos;
    } else if (IsDigit(c)) {
      out += ReadNumberToken(s, pos) + " ";
      // Decimal parts: "3,14", "1.5".
      while (pos + 1 < n && (s[pos] == ',' || s[pos] == '.') && IsDigit(s[pos + 1])) {
        out += s[pos] == ',' ? "v\xEDrgula " : "ponto ";
        ++pos;
        out += ReadNumberToken(s, pos) + " ";
      }
    } else if (IsWordLetter(c)) {
      const std::string word = ReadWordToken(s, pos, abbreviations);
      std::string expansion;
      // An abbreviation is a word followed by a point and a blank; the
      // point goes, the blank stays.
      if (at(pos) == '.' && at(pos + 1) == ' ') expansion = abbreviations.LookupAbbreviation(word);
      if (expansion.empty()) {
        out += word;
      } else {
        out += expansion;
        ++pos;
      }
    } else if (s.substr(pos).starts_with("...")) {
      out += "... ";
      pos += 3;
    } else if (c == '.' && pos + 1 < n && s[pos + 1] != ' ') {
      out += " ponto ";
      ++pos;
    } else if (IsKeptPunctuation(c)) {
      out += c;
      ++pos;
    } else if (IsLineBreakOrTab(c)) {
      // A line end or a tab separates words: dropping it would glue "vez"
      // and "uma" of "Era uma vez\numa casa". A run of them (CR LF) is one
      // blank.
      out += ' ';
      while (pos < n && IsLineBreakOrTab(s[pos])) ++pos;
    } else {
      out += ' ' + CharacterName(static_cast<unsigned char>(c)) + ' ';
      ++pos;
    }
  }
  return out;
}

}  // namespace zb::tts
