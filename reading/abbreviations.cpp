// Abbreviations said in full, so that their point is no sentence end: the
// shipped list (the engine's own abbreviation file), and the few that depend
// on what follows: D. and R. before a name, p. before a page number, nº.
#include <string>

#include "reading/agreement.h"
#include "reading/readers.h"

namespace zb::reading {
namespace {

bool IsOrdinalMark(const Token& t) {
  return t.IsSymbol('\xBA') || t.IsSymbol('\xB0') || t.IsSymbol('\xAA');
}

// Abbreviations that may also close a sentence: their point stays before a
// capital or at the end.
bool MayEndASentence(const std::string& upper) {
  return upper == "ETC";
}

// The words for w + "." when what follows makes them clear, else empty.
std::string InContext(const Tokens& tokens, size_t i, const ReadingLists& lists) {
  const std::string& w = tokens[i].text;
  const size_t next = NextNonBlank(tokens, i + 2);
  const Token& after = At(tokens, next);
  if (next != i + 3) return "";  // one blank after the point
  if (after.IsWord() && IsCapitalised(after.text)) {
    if (w == "D") return NounGender(after.text, lists) == Gender::kFeminine ? "dona" : "dom";
    if (w == "R") return "rua";
  }
  if (after.IsNumber()) {
    if (w == "p") return W("página");
    if (w == "pp") return W("páginas");
  }
  return "";
}

}  // namespace

void ReadAbbreviations(Tokens& tokens, const ReadingLists& lists) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].IsWord()) continue;
    const std::string& w = tokens[i].text;
    // nº, n°, Nº (and nºs): número.
    if ((w == "n" || w == "N" || w == "ns" || w == "Ns") && IsOrdinalMark(At(tokens, i + 1))) {
      size_t last = i + 2;
      bool plural = w.size() == 2;
      if (At(tokens, last).IsWord() && tokens[last].text == "s") {
        plural = true;
        ++last;
      }
      if (At(tokens, last).IsSymbol('.')) ++last;
      Replace(tokens, i, last, plural ? W("números") : W("número"));
      continue;
    }
    if (!At(tokens, i + 1).IsSymbol('.')) continue;
    if (i > 0 && (tokens[i - 1].IsSymbol('.') || tokens[i - 1].IsWord())) continue;
    // After a number a short word is its unit (10 km., 5 min.), read with it.
    if (const size_t before = PreviousNonBlank(tokens, i);
        before != kNone && tokens[before].IsNumber()) {
      continue;
    }
    const bool at_end = i + 2 >= tokens.size() || NextNonBlank(tokens, i + 2) >= tokens.size();
    if (!at_end && !At(tokens, i + 2).IsBlank()) continue;
    std::string words = InContext(tokens, i, lists);
    const std::string upper = Upper(w);
    if (words.empty()) {
      const size_t next = NextNonBlank(tokens, i + 2);
      // A single capital before a name is an initial (José N. Silva).
      const bool initial = w.size() == 1 && IsUpperLetter(w[0]) && At(tokens, next).IsWord() &&
                           IsCapitalised(At(tokens, next).text);
      const auto found = lists.abbreviations.find(upper);
      if (initial || found == lists.abbreviations.end()) continue;
      words = found->second;
    }
    const size_t next = NextNonBlank(tokens, i + 2);
    const bool sentence_ends = at_end || (MayEndASentence(upper) && At(tokens, next).IsWord() &&
                                          IsUpperLetter(At(tokens, next).text[0]));
    // The point stays only where it ends the sentence.
    Replace(tokens, i, i + 2, sentence_ends ? words + "." : words);
  }
}

}  // namespace zb::reading
