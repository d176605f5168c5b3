// Units of measure after a number: km, m, cm, mm, kg, g, mg, l, ml, m², m³,
// km/h, °C, %, min, h, in the singular after exactly one.
#pragma once

#include <cstddef>
#include <string>

#include "reading/number_words.h"
#include "reading/tokens.h"

namespace zb::reading {

struct UnitMatch {
  size_t last = 0;  // one past the unit's last token
  std::string one;
  std::string many;
  Gender gender = Gender::kMasculine;
};

// The unit at tokens[k] (one blank before it allowed), or last = 0.
UnitMatch UnitAt(const Tokens& tokens, size_t k);

}  // namespace zb::reading
