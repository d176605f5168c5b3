/*
 * Builds the two lists that pair a recording's file name with what espeak-ng has to say for it.
 * LetterRecordings walks the character codes and looks up their speech in the table of
 * CharacterSpeech, while WordRecordings is a fixed list. Both take the digits from kDigitSpeech,
 * so a changed digit sounds the same in "_50" and "_dois". Their stems cannot clash: after the
 * underscore one list has digits, the other letters.
 */
#include "voices/builder/recordings.h"

#include <map>

namespace zb::voices {
namespace {

// How the digits 0 to 9 are said, alone and as number words.
constexpr const char* kDigitSpeech[] = {
    "[[z'E*U]]",  "[['u~]]",   "[[d'ojs]]",  "[[tR'es]]", "[[kw'atRU]]",
    "[[s'i~kU]]", "[[s'ejs]]", "[[s'EtSy]]", "[['ojtU]]", "[[n'Ovy]]",
};

// What each character's recording says. The names are those of the
// character name table; letters, digits and short names are written in
// phonemes, because espeak-ng spells a lone letter ("é" as "é agudo") and
// the names carry accents only to fix their sound ("zéro", "séte").
const std::map<int, std::string>& CharacterSpeech() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The keys are Windows-1252 codes, but the texts are UTF-8. A text may mix both ways of
  // writing: "[['a]] com til" gives the letter in phonemes and the rest as plain words. Of the
  // codes 97 to 122 only 106 and 110 have rows of their own; the others borrow the row 32 lower,
  // so a change to row 65 also changes the recording for 97.
  static const std::map<int, std::string> table = {
      {32, "espaço"},
      {33, "exclamação"},
      {34, "aspas"},
      {35, "sustenido"},
      {36, "cifrão"},
      {37, "por cento"},
      {38, "[['E]] comercial"},
      {39, "apóstrofo"},
      {40, "abre parênteses"},
      {41, "fecha parênteses"},
      {42, "asterisco"},
      {43, "mais"},
      {44, "vírgula"},
      {45, "traço"},
      {46, "ponto"},
      {47, "barra"},
      {48, kDigitSpeech[0]},
      {49, kDigitSpeech[1]},
      {50, kDigitSpeech[2]},
      {51, kDigitSpeech[3]},
      {52, kDigitSpeech[4]},
      {53, kDigitSpeech[5]},
      {54, kDigitSpeech[6]},
      {55, kDigitSpeech[7]},
      {56, kDigitSpeech[8]},
      {57, kDigitSpeech[9]},
      {58, "dois pontos"},
      {59, "ponto e vírgula"},
      {60, "menor que"},
      {61, "igual"},
      {62, "maior que"},
      {63, "interrogação"},
      {64, "[[ax'ob&]]"},
      {65, "[['a]]"},
      {66, "[[b'e]]"},
      {67, "[[s'e]]"},
      {68, "[[d'e]]"},
      {69, "[['E]]"},
      {70, "[['Efy]]"},
      {71, "[[Z'e]]"},
      {72, "[[ag'a]]"},
      {73, "[['i]]"},
      {74, "[[Z'Ot&]]"},
      {75, "[[k'a]]"},
      {76, "[['Ely]]"},
      {77, "[['emy]]"},
      {78, "[['eny]]"},
      {79, "[['O]]"},
      {80, "[[p'e]]"},
      {81, "[[k'e]]"},
      {82, "[['Exy]]"},
      {83, "[['Esy]]"},
      {84, "[[t'e]]"},
      {85, "[['u]]"},
      {86, "[[v'e]]"},
      {87, "[[d'abliw]]"},
      {88, "[[S'is]]"},
      {89, "[['ipsilo~]]"},
      {90, "[[z'e]]"},
      {91, "abre colchete"},
      {92, "barra invertida"},
      {93, "fecha colchete"},
      {94, "circunflexo"},
      {95, "sublinhado"},
      {96, "crase"},
      {106, "[[Z'Ot&]]"},
      {110, "[['eny]]"},
      {123, "abre chave"},
      {124, "barra vertical"},
      {125, "fecha chave"},
      {126, "til"},
      {161, "exclamação reversa"},
      {162, "centavos de dólar"},
      {163, "libras"},
      {164, "símbolo de moeda"},
      {165, "iene"},
      {166, "barra interrompida"},
      {167, "parágrafo"},
      {168, "trema"},
      {169, "[[kOpi*'ajtS]]"},
      {170, "ordinal feminino"},
      {171, "aspas esquerdas"},
      {172, "negação"},
      {173, "hífen"},
      {174, "marca registrada"},
      {175, "mácron"},
      {176, "grau"},
      {177, "mais ou menos"},
      {178, "elevado ao quadrado"},
      {179, "elevado ao cubo"},
      {180, "acento agudo"},
      {181, "[[m'i]]"},
      {182, "[[p'i]]"},
      {183, "ponto no meio"},
      {184, "cedilha"},
      {185, "expoente um"},
      {186, "ordinal masculino"},
      {187, "aspas direitas"},
      {188, "um quarto"},
      {189, "um meio"},
      {190, "três quartos"},
      {191, "interrogação reversa"},
      {192, "[['a]] grave"},
      {193, "[['a]] agudo"},
      {194, "[['a]] circunflexo"},
      {195, "[['a]] com til"},
      {196, "[['a]] com trema"},
      {197, "[['a]] bola"},
      {198, "[['a 'E]]"},
      {199, "[[s'e]] cedilha"},
      {200, "[['E]] grave"},
      {201, "[['E]] agudo"},
      {202, "[['E]] circunflexo"},
      {203, "[['E]] com trema"},
      {204, "[['i]] grave"},
      {205, "[['i]] agudo"},
      {206, "[['i]] circunflexo"},
      {207, "[['i]] com trema"},
      {208, "[[d'e]] cortado"},
      {209, "[['eny]] com til"},
      {210, "[['O]] grave"},
      {211, "[['O]] agudo"},
      {212, "[['O]] circunflexo"},
      {213, "[['O]] com til"},
      {214, "[['O]] tremado"},
      {215, "vezes"},
      {216, "[['O]] cortado"},
      {217, "[['u]] grave"},
      {218, "[['u]] agudo"},
      {219, "[['u]] circunflexo"},
      {220, "[['u]] com trema"},
  };
  return table;
}

}  // namespace

// Gives the recordings in rising order of code. For each code it first works out whose name is
// spoken, then looks that up. The result has 184 entries: 95 for the codes 32 to 126, 60 for 161
// to 220 and 29 for 224 to 252. A row added to the table for a code above 252 would have no effect
// unless the loop limit is raised too.
std::vector<Recording> LetterRecordings() {
  const auto& speech = CharacterSpeech();
  std::vector<Recording> out;
  for (int code = 32; code <= 252; ++code) {
    int named = code;
    // 97 becomes 65 and is spoken as "[['a]]". 106 and 110 stay as they are because the table has
    // rows for them, with the same speech as 74 and 78.
    if (code >= 97 && code <= 122 && code != 106 && code != 110) named = code - 32;
    // 231 becomes 199 and is spoken as "[[s'e]] cedilha". The codes 221 to 223 are not shifted and
    // have no row, so they get no recording.
    if (code >= 224) named = code - 32;
    const auto it = speech.find(named);
    // Codes without a row, such as 127 to 160, are left out rather than given an empty recording.
    if (it == speech.end()) continue;
    // The stem uses the code itself, not the borrowed one: 65 and 97 are two files, "_65" and
    // "_97", with the same speech.
    out.push_back({"_" + std::to_string(code), it->second});
  }
  return out;
}

// Only the file names are shortened, never the speech: "_duzento" still says the whole word with
// its final s. No stem is longer than 8 characters, the underscore included, so "quatorze" becomes
// "_quatorz". The stems must stay distinct after the cut, which is why the spelling of 17 matters:
// "dezessete" with its double s would be cut to "_dezesse", the stem of 16, whereas "dezeset" fits
// whole. "_e" is the one entry without a stress mark in its phonemes.
std::vector<Recording> WordRecordings() {
  // File stems as the number reader makes them: ã and õ without the tilde,
  // "dezessete" as "dezeset", cut to 8 characters after the underscore.
  return {
      {"_um", kDigitSpeech[1]},  // the digits sound as in the letter recordings
      {"_dois", kDigitSpeech[2]},
      {"_tres", kDigitSpeech[3]},
      {"_quatro", kDigitSpeech[4]},
      {"_cinco", kDigitSpeech[5]},
      {"_seis", kDigitSpeech[6]},
      {"_sete", kDigitSpeech[7]},
      {"_oito", kDigitSpeech[8]},
      {"_nove", kDigitSpeech[9]},
      {"_dez", "[[d'Es]]"},
      {"_onze", "[['o~zy]]"},
      {"_doze", "[[d'ozy]]"},
      {"_treze", "[[tR'ezy]]"},
      {"_quatorz", "[[kwat'o*zy]]"},
      {"_quinze", "[[k'i~zy]]"},
      {"_dezesse", "[[dezes'ejs]]"},
      {"_dezeset", "[[dezes'EtSy]]"},
      {"_dezoito", "[[dez'ojtU]]"},
      {"_dezenov", "[[dezen'Ovy]]"},
      {"_vinte", "[[v'i~tSy]]"},
      {"_trinta", "[[tR'i~t&]]"},
      {"_quarent", "[[kwa*'e~t&]]"},
      {"_cinquen", "[[si~kw'e~t&]]"},
      {"_sessent", "[[ses'e~t&]]"},
      {"_setenta", "[[set'e~t&]]"},
      {"_oitenta", "[[ojt'e~t&]]"},
      {"_noventa", "[[nov'e~t&]]"},
      {"_cem", "[[s'e~j]]"},
      {"_cento", "[[s'e~tU]]"},
      {"_duzento", "[[duz'e~tUs]]"},
      {"_trezent", "[[tRez'e~tUs]]"},
      {"_quatroc", "[[kwatRus'e~tUs]]"},
      {"_quinhen", "[[kin^'e~tUs]]"},
      {"_seiscen", "[[sejs'e~tUs]]"},
      {"_setecen", "[[sEtSis'e~tUs]]"},
      {"_oitocen", "[[ojtus'e~tUs]]"},
      {"_novecen", "[[nOvis'e~tUs]]"},
      {"_e", "[[i]]"},
      {"_zero", kDigitSpeech[0]},
      {"_mil", "[[m'iw]]"},
      {"_milhao", "[[mil^'&U~]]"},
      {"_milhoes", "[[mil^'o~js]]"},
      {"_bilhao", "[[bil^'&U~]]"},
      {"_bilhoes", "[[bil^'o~js]]"},
      {"_trilhao", "[[tRil^'&U~]]"},
      {"_trilhoe", "[[tRil^'o~js]]"},
      {"_MENOS", "[[m'enUs]]"},
  };
}

}  // namespace zb::voices
