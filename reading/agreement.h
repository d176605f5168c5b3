// The gender a number takes from the noun after it: "duas horas", "duzentas
// casas", but "dois dias". The shipped lists decide first (plural forms are
// found through their singular), then the endings of Portuguese nouns.
#pragma once

#include <string_view>

#include "reading/lists.h"
#include "reading/number_words.h"
#include "reading/tokens.h"

namespace zb::reading {

Gender NounGender(std::string_view word, const ReadingLists& lists);

// The gender of the noun a number at tokens[number] counts: the next word,
// past "mil" ("duas mil pessoas"); masculine before milhão and the larger
// scales, and when no word follows.
Gender CountedGender(const Tokens& tokens, size_t number, const ReadingLists& lists);

// The noun after the number at tokens[number] that CountedGender looked at,
// or kNone.
size_t CountedNoun(const Tokens& tokens, size_t number);

}  // namespace zb::reading
