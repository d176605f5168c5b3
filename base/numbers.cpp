/*
 * Turns text into 32-bit integers. Every public function goes through Read, which skips blanks,
 * takes a sign and perhaps a hexadecimal prefix, then gathers digits until one does not fit. The
 * callers differ only in whether the prefix is allowed and in what they do with an incomplete
 * reading: report it, ignore it or answer a fallback.
 */
#include "base/numbers.h"

#include <limits>

namespace zb {
namespace {

int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  // Letters are decoded whatever the base, so this test is what refuses them in decimal: 'a' gives
  // 10, which is not below 10.
  return v < base ? v : -1;
}

IntegerRead Read(std::string_view text, bool allow_hex) {
  IntegerRead result;
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (allow_hex && i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (allow_hex && i + 1 < text.size() && text[i] == '0' &&
             (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Accumulate as a negative number so that the lowest value fits.
  const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()}
                                 : int64_t{std::numeric_limits<int32_t>::max()};
  int64_t magnitude = 0;
  bool digits = false;
  while (i < text.size()) {
    const int d = DigitValue(text[i], base);
    if (d < 0) break;
    // The magnitude never exceeds 2^31, so this step cannot overflow 64 bits. The limit is tested
    // before the digit is stored: "2147483648" keeps 214748364 and leaves the 8 unread, which
    // makes the reading incomplete.
    const int64_t next = magnitude * base + d;
    if (next > limit) break;
    magnitude = next;
    digits = true;
    ++i;
  }
  result.value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  result.complete = digits && i == text.size();
  return result;
}

}  // namespace

IntegerRead ReadInteger(std::string_view text) {
  return Read(text, true);
}

int32_t LenientInteger(std::string_view text) {
  return Read(text, true).value;
}

int32_t StrictInteger(std::string_view text, int32_t fallback) {
  const IntegerRead r = Read(text, true);
  return r.complete ? r.value : fallback;
}

int32_t LenientDecimal(std::string_view text) {
  return Read(text, false).value;
}

IntegerRead ReadDecimal(std::string_view text) {
  return Read(text, false);
}

}  // namespace zb
