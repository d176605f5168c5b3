// The reading layer: everyday text rewritten as a careful Brazilian reader
// says it, before any voice sees it. Money, times, dates, numbers in their
// context and gender, ordinals, units, acronyms, roman numerals,
// abbreviations, typography, e-mail and web addresses. Windows-1252 in and
// out; what it does not recognise passes unchanged.
#pragma once

#include <string>
#include <string_view>

#include "reading/lists.h"

namespace zb::reading {

std::string ReadAsSpoken(std::string_view text, const ReadingLists& lists);

}  // namespace zb::reading
