/*
 * Exercises the GUI thread's queue from the test's own thread, with one helper thread posting into
 * it. The cases share one queue and one program clock, so each empties the queue before it posts,
 * then reads messages back with PeekMessage and compares them. Real time passes until the last
 * case, whose change of clock would alter the waits of a case run after it.
 */
#include "platform/system/messages.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/system/clock.h"

namespace zb::platform {
namespace {

// Takes whatever is ready; a message scheduled for later is not waited for and stays scheduled.
void Drain() {
  while (PeekMessage(std::nullopt, true)) {
  }
}

TEST(Messages, PostedFromAnotherThreadWakesTheWait) {
  Drain();
  std::thread poster([] {
    // The delay lets the wait normally begin on an empty queue; a message already there would end
    // it without a wake-up.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Post(7, 957, 1, 2);
  });
  ASSERT_TRUE(WaitMessage());
  poster.join();
  const auto m = PeekMessage(std::nullopt, true);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->window, 7u);
  EXPECT_EQ(m->id, 957u);
  EXPECT_EQ(m->wparam, 1u);
  EXPECT_EQ(m->lparam, 2);
}

TEST(Messages, PeekCanTakeOneWindowsMessagesOnly) {
  Drain();
  Post(0, 100);
  Post(5, 200);
  // Looking without removing leaves 200 in place, so the next call takes the same message, past
  // the older 100.
  const auto peeked = PeekMessage(5u, false);
  ASSERT_TRUE(peeked);
  EXPECT_EQ(peeked->id, 200u);
  const auto taken = PeekMessage(5u, true);
  ASSERT_TRUE(taken);
  EXPECT_FALSE(PeekMessage(5u, true));
  const auto rest = PeekMessage(std::nullopt, true);
  ASSERT_TRUE(rest);
  EXPECT_EQ(rest->id, 100u);
}

TEST(Messages, PostFirstJumpsTheQueueAndInputCarriesItsHeldKeys) {
  Drain();
  Post(1, 100);
  Post(Message{1, 0x0100, 0x41, WithTypedCharacter(WithHeldKeys(1, kCtrlHeld), 1), 0});
  // Served order is now 0x0102, 100, 0x0100, although this one was posted last.
  PostFirst(Message{1, 0x0102, 'A', WithHeldKeys(1, kShiftHeld), 0});
  auto m = PeekMessage(std::nullopt, true);
  EXPECT_EQ(m->id, 0x0102u);
  EXPECT_EQ(HeldKeys(), kShiftHeld);
  m = PeekMessage(std::nullopt, true);
  EXPECT_EQ(m->id, 100u);
  EXPECT_EQ(HeldKeys(), kShiftHeld);  // not an input message
  m = PeekMessage(std::nullopt, true);
  EXPECT_EQ(HeldKeys(), kCtrlHeld);
  EXPECT_EQ(TypedCharacterOf(*m), 1);
  EXPECT_EQ(m->lparam & 0xFFFFFFFF, 1);
  // Other messages keep their whole lparam to themselves.
  const Message block{1, 957, 0, WithHeldKeys(0, kAltHeld), 0};
  EXPECT_EQ(HeldKeysOf(block), std::nullopt);
}

TEST(Messages, ScheduledMessagesArriveInTimeOrder) {
  Drain();
  const int64_t now = ClockMs();
  PostAt(now + 30, 1, 2);
  PostAt(now + 10, 1, 1);
  const uint64_t cancelled = PostAt(now + 20, 1, 99);
  CancelScheduled(cancelled);
  ASSERT_TRUE(WaitMessage());
  EXPECT_EQ(PeekMessage(std::nullopt, true)->id, 1u);
  ASSERT_TRUE(WaitMessage());
  EXPECT_EQ(PeekMessage(std::nullopt, true)->id, 2u);
  EXPECT_GE(ClockMs(), now + 30);
}

// Runs last in this program: it switches the clock to virtual for good.
TEST(MessagesVirtualClock, WaitsJumpTheClockAndEndWhenNothingCanCome) {
  Drain();
  UseVirtualClock();
  const int64_t start = ClockMs();
  PostAt(start + 60000, 3, 957);
  ASSERT_TRUE(WaitMessage());
  EXPECT_EQ(ClockMs(), start + 60000);
  EXPECT_EQ(PeekMessage(std::nullopt, true)->id, 957u);
  Sleep(250);
  EXPECT_EQ(ClockMs(), start + 60250);
  EXPECT_FALSE(WaitMessage());
}

}  // namespace
}  // namespace zb::platform
