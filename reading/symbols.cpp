// The symbols no other reader took, said as what they mean, so that none
// reaches a voice's letter map as a letter: & "e", € "euros", ° "graus",
// ½ "meio", § "parágrafo"; marks that mean nothing spoken are dropped.
#include <string>

#include "reading/readers.h"

namespace zb::reading {
namespace {

// The words of a symbol; nullptr when the symbol is left to the voices
// (ASCII punctuation and signs they name themselves).
const char* SymbolWords(unsigned char c) {
  switch (c) {
    case '&':
      return "e";
    case '*':
      return "";
    case 0x80:
      return "euros";
    case 0xA2:
      return "centavos";
    case 0xA3:
      return "libras";
    case 0xA5:
      return "ienes";
    case 0xA7:
      return "parágrafo";
    case 0xB0:
      return "graus";
    case 0xB1:
      return "mais ou menos";
    case 0xB2:
      return "ao quadrado";
    case 0xB3:
      return "ao cubo";
    case 0xB5:
      return "micro";
    case 0xBC:
      return "um quarto";
    case 0xBD:
      return "meio";
    case 0xBE:
      return "três quartos";
    case 0xD7:
      return "vezes";
    case 0xF7:
      return "dividido por";
    default:
      // The rest of the upper half that is no letter: nothing to say.
      return c >= 0xA0 && c < 0xC0 ? "" : nullptr;
  }
}

}  // namespace

void ReadSymbols(Tokens& tokens, const ReadingLists&) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (!t.Is(TokenKind::kSymbol) || t.text.size() != 1) continue;
    // e/ou.
    if (t.IsSymbol('/') && i > 0 && tokens[i - 1].IsWord() && tokens[i - 1].text == "e" &&
        At(tokens, i + 1).IsWord() && tokens[i + 1].text == "ou") {
      t = {TokenKind::kBlank, " "};
      continue;
    }
    if (const char* words = SymbolWords(static_cast<unsigned char>(t.text[0]))) {
      t = {TokenKind::kSpoken, " " + W(words) + " "};
    }
  }
}

}  // namespace zb::reading
