// Integer conversions of settings values and arguments, in the lenient style
// of the platform's run-time library: leading blanks skipped, a sign, a "$" or
// "0x" prefix for hexadecimal, reading stops at the first character that does
// not belong and what was read up to there counts.
#pragma once

#include <cstdint>
#include <string_view>

namespace zb {

struct IntegerRead {
  int32_t value = 0;
  // True when the whole text was a number: not empty, digits present and
  // nothing left over.
  bool complete = false;
};

// Hexadecimal prefixes accepted; a value that would overflow 32 bits stops
// the reading before the digit that overflows.
IntegerRead ReadInteger(std::string_view text);

// *5x* gives 5, *x* and the empty text give 0.
int32_t LenientInteger(std::string_view text);

// The lenient reading when it is complete, else the fallback.
int32_t StrictInteger(std::string_view text, int32_t fallback);

// The decimal-only sibling: leading blanks, an optional sign, then digits.
int32_t LenientDecimal(std::string_view text);

// The decimal-only reading with its completeness.
IntegerRead ReadDecimal(std::string_view text);

}  // namespace zb
