#include "reading/agreement.h"

#include <array>
#include <string>
#include <vector>

namespace zb::reading {
namespace {

// Words that end like feminine nouns but never make a number feminine:
// prepositions and adverbs that may follow one ("2 para 1", "3 a 0").
bool IsFunctionWord(const std::string& w) {
  static const std::array<std::string, 16> kWords = {
      "a",    "da",     "na",    "para",  "pra", "nada", "cada",  "contra",
      "fora", "embora", "agora", "ainda", "era", "seja", W("já"), W("lá")};
  for (const std::string& k : kWords) {
    if (w == k) return true;
  }
  return false;
}

bool EndsWith(std::string_view w, std::string_view end) {
  return w.size() >= end.size() && w.substr(w.size() - end.size()) == end;
}

// The word and the singulars it may be the plural of.
std::vector<std::string> SingularForms(const std::string& w) {
  std::vector<std::string> forms{w};
  const auto strip = [&](size_t n, std::string_view add) {
    if (w.size() > n + 1) forms.push_back(w.substr(0, w.size() - n) + std::string(add));
  };
  if (EndsWith(w, W("ões")) || EndsWith(w, W("ães"))) strip(3, W("ão"));
  if (EndsWith(w, "ns")) strip(2, "m");
  if (EndsWith(w, "is")) strip(2, "l");
  if (EndsWith(w, "es")) strip(2, "");
  if (EndsWith(w, "s")) strip(1, "");
  return forms;
}

bool FeminineByEnding(const std::string& w) {
  for (const char* end : {"a", "ã", "ção", "são", "dade", "tude", "gem"}) {
    if (EndsWith(w, W(end))) return true;
  }
  return false;
}

bool IsScaleWord(const std::string& w) {
  for (const char* scale :
       {"milhão", "milhões", "bilhão", "bilhões", "trilhão", "trilhões", "mi", "bi", "tri"}) {
    if (w == W(scale)) return true;
  }
  return false;
}

}  // namespace

Gender NounGender(std::string_view word, const ReadingLists& lists) {
  const std::string w = Lower(word);
  if (w.size() < 2 || IsFunctionWord(w)) return Gender::kMasculine;
  const std::vector<std::string> forms = SingularForms(w);
  for (const std::string& form : forms) {
    if (lists.not_feminine.contains(form)) return Gender::kMasculine;
    if (lists.feminine.contains(form)) return Gender::kFeminine;
  }
  // A plural in -s is judged by its singulars.
  for (size_t i = EndsWith(w, "s") && forms.size() > 1 ? 1 : 0; i < forms.size(); ++i) {
    if (FeminineByEnding(forms[i])) return Gender::kFeminine;
  }
  return Gender::kMasculine;
}

size_t CountedNoun(const Tokens& tokens, size_t number) {
  // At most one blank stands between the number and its noun.
  size_t next = number + 1;
  if (At(tokens, next).IsBlank()) ++next;
  // A name is not what a number counts (Brasil 3x1 Argentina).
  if (!At(tokens, next).IsWord() || IsUpperLetter(tokens[next].text[0])) return kNone;
  if (Lower(tokens[next].text) == "mil") {
    const size_t after = NextNonBlank(tokens, next + 1);
    return At(tokens, after).IsWord() ? after : kNone;
  }
  return next;
}

Gender CountedGender(const Tokens& tokens, size_t number, const ReadingLists& lists) {
  const size_t noun = CountedNoun(tokens, number);
  if (noun == kNone) return Gender::kMasculine;
  const std::string w = Lower(tokens[noun].text);
  if (IsScaleWord(w)) return Gender::kMasculine;
  return NounGender(w, lists);
}

}  // namespace zb::reading
