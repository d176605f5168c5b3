// Words in capitals: spelled by their letters when they cannot be read as a
// word (INSS, IBGE, CPF), kept as words when they can (ONU, SUS, and every
// word of a headline). The shipped lists settle the doubtful ones both ways.
#include <string>

#include "reading/readers.h"
#include "reading/spelling.h"

namespace zb::reading {

void ReadAcronyms(Tokens& tokens, const ReadingLists& lists) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].IsWord()) continue;
    std::string word = tokens[i].text;
    // CDs, ONGs: the plural of an acronym.
    const bool plural = word.size() >= 3 && word.back() == 's' &&
                        IsAllCapitals(std::string_view(word).substr(0, word.size() - 1));
    if (plural) word.pop_back();
    if (word.size() < 2 || !IsAllCapitals(word)) continue;
    if (const auto known = lists.acronyms_as_words.find(word);
        known != lists.acronyms_as_words.end()) {
      if (!known->second.empty()) {
        Replace(tokens, i, i + 1, known->second + (plural ? "s" : ""));
      }
      continue;
    }
    if (!lists.acronyms_spelled.contains(word) && IsPronounceable(word)) continue;
    Replace(tokens, i, i + 1, LetterNames(word) + (plural ? "s" : ""));
  }
}

}  // namespace zb::reading
