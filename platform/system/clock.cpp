/*
 * Gives the program one clock, real or virtual, and derives the UTC time of day from it. ClockMs
 * picks the source on each call; UtcTimeOfDay adds its reading to an offset that Day works out
 * once. With ZELBAR_TIME set to a valid time, the time of day stands still while ClockMs goes on.
 */
#include "platform/system/clock.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zb::platform {
namespace {

constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;

// The zero point is taken at the first call and shared by later ones.
const std::chrono::steady_clock::time_point& ProcessStart() {
  static const auto start = std::chrono::steady_clock::now();
  return start;
}

int64_t ToMs(const TimeOfDay& t) {
  return ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.millisecond;
}

// The time of day in ms when the program clock read 0: from the system, or
// from ZELBAR_TIME. A fixed time stands still: the prophecies' seed is read
// after the title has been spoken, which takes real time on one backend and
// virtual time on the other, and a fixed time must give the same seed on both.
struct DayClock {
  int64_t at_zero = 0;
  bool fixed = false;
};

const DayClock& Day() {
  static const DayClock day = [] {
    if (const char* text = std::getenv("ZELBAR_TIME")) {
      if (auto t = ParseTimeOfDay(text)) return DayClock{ToMs(*t), true};
      // Said once, since the initializer runs a single time.
      std::fprintf(stderr, "ZELBAR_TIME=%s is not a time HH:MM:SS.mmm; using the real clock\n",
                   text);
    }
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
    // May be negative: at 00:00:01 with the clock at 5000 it is -4000, and UtcTimeOfDay wraps the
    // sum. The offset belongs to the clock in use at the first call, so the virtual clock has to
    // be chosen before.
    return DayClock{((ms % kDayMs) + kDayMs) % kDayMs - ClockMs(), false};
  }();
  return day;
}

// Takes exactly the given number of digits; on failure text and out stay as they were.
bool ReadField(std::string_view& text, size_t digits, int max, int& out) {
  if (text.size() < digits) return false;
  int v = 0;
  for (size_t i = 0; i < digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  if (v > max) return false;
  out = v;
  text.remove_prefix(digits);
  return true;
}

bool Expect(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

namespace {
std::atomic<bool> g_virtual{false};
std::atomic<int64_t> g_virtual_ms{0};

int64_t RealClockMs() {
  const auto elapsed = std::chrono::steady_clock::now() - ProcessStart();
  return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}
}  // namespace

bool ClockIsVirtual() {
  return g_virtual.load();
}

void UseVirtualClock() {
  g_virtual.store(true);
}

void AdvanceVirtualClock(int64_t ms) {
  int64_t now = g_virtual_ms.load();
  // A failed exchange loads the current value into now, so the loop ends once another thread has
  // moved the clock to ms or beyond.
  while (ms > now && !g_virtual_ms.compare_exchange_weak(now, ms)) {
  }
}

int64_t ClockMs() {
  return g_virtual.load() ? g_virtual_ms.load() : RealClockMs();
}

std::optional<TimeOfDay> ParseTimeOfDay(std::string_view text) {
  TimeOfDay t;
  if (!ReadField(text, 2, 23, t.hour) || !Expect(text, ':') || !ReadField(text, 2, 59, t.minute) ||
      !Expect(text, ':') || !ReadField(text, 2, 59, t.second)) {
    return std::nullopt;
  }
  // The fraction needs all three digits: "07:05:09" and "07:05:09.500" pass, "07:05:09.5" does
  // not.
  if (!text.empty() && (!Expect(text, '.') || !ReadField(text, 3, 999, t.millisecond))) {
    return std::nullopt;
  }
  if (!text.empty()) return std::nullopt;
  return t;
}

TimeOfDay UtcTimeOfDay() {
  const DayClock& day = Day();
  const int64_t elapsed = day.fixed ? 0 : ClockMs();
  const int64_t ms = (((day.at_zero + elapsed) % kDayMs) + kDayMs) % kDayMs;
  TimeOfDay t;
  t.millisecond = static_cast<int>(ms % 1000);
  t.second = static_cast<int>(ms / 1000 % 60);
  t.minute = static_cast<int>(ms / 60000 % 60);
  // Needs no remainder, as ms is below one day: 3723004 gives 01:02:03.004.
  t.hour = static_cast<int>(ms / 3600000);
  return t;
}

}  // namespace zb::platform
