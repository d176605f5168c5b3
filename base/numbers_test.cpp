/*
 * Runs one table of texts through the three functions that accept hexadecimal, so that they are
 * held to the same reading, then checks the decimal-only pair on its own.
 */
#include "base/numbers.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

TEST(Numbers, LenientReadingKeepsWhatWasRead) {
  struct Case {
    const char* text;
    int32_t value;
    bool complete;
  };
  const Case cases[] = {
      {"10", 10, true},
      {"5x", 5, false},
      {"x", 0, false},
      {"", 0, false},
      {" 2", 2, true},
      {"\t-4", -4, true},
      {"+7", 7, true},
      {"$1F", 31, true},
      {"0x1f", 31, true},
      {"0X10g", 16, false},
      {"-$10", -16, true},
      {"0x", 0, false},
      {"-", 0, false},
      {"12 ", 12, false},
      {"2147483647", 2147483647, true},
      {"-2147483648", INT32_MIN, true},
      {"2147483648", 214748364, false},
      {"007", 7, true},
  };
  for (const Case& c : cases) {
    const IntegerRead r = ReadInteger(c.text);
    EXPECT_EQ(r.value, c.value) << c.text;
    EXPECT_EQ(r.complete, c.complete) << c.text;
    EXPECT_EQ(LenientInteger(c.text), c.value) << c.text;
    // No row has the value -99, so the fallback cannot be mistaken for a number that was read.
    EXPECT_EQ(StrictInteger(c.text, -99), c.complete ? c.value : -99) << c.text;
  }
}

TEST(Numbers, DecimalSiblingTakesNoHexPrefix) {
  // The "$" is no decimal digit, so reading stops before any digit. In "0x10" the 0 is read and
  // the x stops it, which also gives 0.
  EXPECT_EQ(LenientDecimal("$10"), 0);
  EXPECT_EQ(LenientDecimal("0x10"), 0);
  EXPECT_EQ(LenientDecimal(" -12ab"), -12);
  EXPECT_EQ(LenientDecimal("15"), 15);
  EXPECT_TRUE(ReadDecimal("-7").complete);
  EXPECT_FALSE(ReadDecimal("7 ").complete);
  EXPECT_FALSE(ReadDecimal("0x1").complete);
  EXPECT_EQ(ReadDecimal("2,").value, 2);
}

}  // namespace
}  // namespace zb
