/*
 * Holds the voice's phones in one constant table and gives it out whole or looked up by name. Each
 * row ties the voice's own symbol to the mnemonic sent to espeak, the events expected back, a
 * class and an example word. The symbol is the key: "s" and "s2" share a mnemonic and an event and
 * differ only by place in the syllable. Some nasal diphthongs, such as "anj", yield two events.
 * Row positions carry meaning, so inserting or moving a row shifts those after it.
 */
#include "voices/builder/phoneme_set.h"

namespace zb::voices {
namespace {

using K = PhoneKind;

// Order here is the order of the database's phoneme table. README.md in this
// folder documents the same table for the authors of letter-to-sound rules.
const std::vector<PhoneDef> kPhones = {
    {"_", "_:", {"_:"}, K::kSilence, "(pause)"},
    {"a", "a", {"a"}, K::kVowel, "casa (first a), pá"},
    {"e", "e", {"e"}, K::kVowel, "você, medo"},
    {"E", "E", {"E"}, K::kVowel, "café, festa"},
    {"i", "i", {"i"}, K::kVowel, "vida, aqui"},
    {"o", "o", {"o"}, K::kVowel, "avô, bolo (first o)"},
    {"O", "O", {"O"}, K::kVowel, "avó, porta"},
    {"u", "u", {"u"}, K::kVowel, "tudo, urubu"},
    {"@", "&", {"&"}, K::kReduced, "casa (final a), festas"},
    {"I", "y", {"y"}, K::kReduced, "leite (final e), hoje"},
    {"U", "U", {"U"}, K::kReduced, "pato (final o), carros"},
    {"an", "&~", {"&~"}, K::kVowel, "lã, canto, cama"},
    {"en", "e~", {"e~"}, K::kVowel, "tempo, pente"},
    {"in", "i~", {"i~"}, K::kVowel, "sim, cinto"},
    {"on", "o~", {"o~"}, K::kVowel, "bom, ponte"},
    {"un", "u~", {"u~"}, K::kVowel, "um, mundo"},
    {"anw", "&U~", {"&U~"}, K::kVowel, "mão, falam"},
    {"anj", "&~j", {"&~", "j"}, K::kVowel, "mãe, cães"},
    {"enj", "e~j", {"e~", "j"}, K::kVowel, "bem, também"},
    {"onj", "o~j", {"o~", "j"}, K::kVowel, "põe, limões"},
    {"y", "j", {"j"}, K::kGlide, "pai, feito"},
    {"w", "w", {"w"}, K::kGlide, "mau, sol, quatro"},
    {"p", "p", {"p"}, K::kUnvoicedStop, "pato"},
    {"b", "b", {"b"}, K::kVoicedStop, "bola"},
    {"t", "t", {"t"}, K::kUnvoicedStop, "tudo"},
    {"d", "d", {"d"}, K::kVoicedStop, "dado"},
    {"k", "k", {"k"}, K::kUnvoicedStop, "casa, quero"},
    {"g", "g", {"g"}, K::kVoicedStop, "gato, guerra"},
    {"tS", "tS", {"tS"}, K::kUnvoicedStop, "tia, leite"},
    {"dZ", "dZ", {"dZ"}, K::kVoicedStop, "dia, cidade"},
    {"f", "f", {"f"}, K::kContinuant, "faca"},
    {"v", "v", {"v"}, K::kContinuant, "vaca"},
    {"s", "s", {"s"}, K::kContinuant, "sapo, caça, passo"},
    {"z", "z", {"z"}, K::kContinuant, "casa (s), zero"},
    {"S", "S", {"S"}, K::kContinuant, "chá, xale"},
    {"Z", "Z", {"Z"}, K::kContinuant, "já, gente"},
    {"m", "m", {"m"}, K::kContinuant, "mala"},
    {"n", "n", {"n"}, K::kContinuant, "nada"},
    {"J", "n^", {"n^"}, K::kContinuant, "ninho, banho"},
    {"l", "l", {"l"}, K::kContinuant, "lado"},
    {"L", "l^", {"l^"}, K::kContinuant, "filho, palha"},
    {"r", "*", {"*"}, K::kContinuant, "caro, prato"},
    {"R", "x", {"x"}, K::kContinuant, "rato, carro"},
    {"r2", "r", {"r"}, K::kContinuant, "mar, porta (r ending a syllable)"},
    {"s2", "s", {"s"}, K::kContinuant, "mas, festa (s ending a syllable)"},
};

}  // namespace

// A view of the table itself, not a copy. The vector is filled during static initialisation, so
// call this only once that is over.
std::span<const PhoneDef> PhoneSet() {
  return kPhones;
}

// Matches the voice's symbol exactly, with case: "e" and "E" are different phones. It does not
// look at mnemonics: "r" finds the tap, spoken as "*", while the row spoken as "r" is named "r2".
// The pointer leads into the table, so the caller must not free it.
const PhoneDef* FindPhone(const std::string& name) {
  for (const auto& p : kPhones) {
    if (p.name == name) return &p;
  }
  // An unknown name gives null, which callers must test before use.
  return nullptr;
}

}  // namespace zb::voices
