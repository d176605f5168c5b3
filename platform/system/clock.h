// The platform clock. Every reading of the time goes through here, so that a
// run can be repeated exactly: ZELBAR_TIME=HH:MM:SS.mmm makes the clock
// answer that UTC time of day at start and run on from there.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zb::platform {

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// Milliseconds on the program clock since the process started.
int64_t ClockMs();

// True when the program clock is virtual (advanced by waits, not by time).
bool ClockIsVirtual();

// Switches to the virtual clock, which starts at 0 and moves only by
// AdvanceVirtualClock (the headless backend switches at start-up, so that
// waits take no real time).
void UseVirtualClock();

// Moves the virtual clock forward to ms; earlier times are ignored.
void AdvanceVirtualClock(int64_t ms);

// The UTC time of day now.
TimeOfDay UtcTimeOfDay();

// Reads "HH:MM:SS.mmm" (the milliseconds may be left out); nothing when the
// text is not such a time.
std::optional<TimeOfDay> ParseTimeOfDay(std::string_view text);

}  // namespace zb::platform
