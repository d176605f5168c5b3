/*
 * Checks that ParseTimeOfDay takes HH:MM:SS with an optional fraction of exactly three digits,
 * reads a missing fraction as zero milliseconds, and refuses near misses such as hour 24 or
 * one-digit hours.
 */
#include "platform/system/clock.h"

#include <gtest/gtest.h>

namespace zb::platform {
namespace {

TEST(Clock, ParsesTimesOfDay) {
  auto t = ParseTimeOfDay("10:30:15.250");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->hour, 10);
  EXPECT_EQ(t->minute, 30);
  EXPECT_EQ(t->second, 15);
  EXPECT_EQ(t->millisecond, 250);
  t = ParseTimeOfDay("23:59:59");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->millisecond, 0);
  for (const char* bad : {"", "24:00:00", "1:00:00", "10:60:00", "10:30:15.", "10:30:15.25",
                          "10:30:15.2500", "10-30-15"}) {
    EXPECT_FALSE(ParseTimeOfDay(bad)) << bad;
  }
}

}  // namespace
}  // namespace zb::platform
