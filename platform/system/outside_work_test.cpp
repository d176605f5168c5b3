// Waits for messages on the virtual clock while work outside the GUI thread
// is under way. A program of its own: the virtual clock is for good.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/system/clock.h"
#include "platform/system/messages.h"

namespace zb::platform {
namespace {

class OutsideWorkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseVirtualClock();
    while (PeekMessage(std::nullopt, true)) {
    }
  }
};

TEST_F(OutsideWorkTest, WithoutItAWaitWithNothingToComeEnds) {
  EXPECT_FALSE(WaitMessage());
}

TEST_F(OutsideWorkTest, WhileItIsHeldTheWaitIsForThePostInRealTime) {
  const int64_t before = ClockMs();
  std::optional<OutsideWork> work;
  work.emplace();
  std::thread worker([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Post(3, 0x8123);
  });
  ASSERT_TRUE(WaitMessage());
  worker.join();
  const auto m = PeekMessage(std::nullopt, true);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->id, 0x8123u);
  EXPECT_EQ(ClockMs(), before);  // the program's clock did not move
  work.reset();
  EXPECT_FALSE(WaitMessage());
}

TEST_F(OutsideWorkTest, ScheduledMessagesStillComeAtTheirTime) {
  const OutsideWork work;
  const int64_t due = ClockMs() + 500;
  PostAt(due, 3, 0x8124);
  ASSERT_TRUE(WaitMessage());
  EXPECT_EQ(ClockMs(), due);
  EXPECT_TRUE(PeekMessage(std::nullopt, true));
}

TEST_F(OutsideWorkTest, ItsEndFromAnotherThreadEndsAWaitWithNothingToCome) {
  std::optional<OutsideWork> work;
  work.emplace();
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    work.reset();
  });
  EXPECT_FALSE(WaitMessage());
  worker.join();
}

TEST_F(OutsideWorkTest, AMovedFromObjectHoldsNothing) {
  std::optional<OutsideWork> moved;
  {
    OutsideWork first;
    moved.emplace(std::move(first));
  }  // first, moved from, is gone: the work is still held
  std::thread worker([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Post(3, 0x8125);
  });
  EXPECT_TRUE(WaitMessage());
  worker.join();
  while (PeekMessage(std::nullopt, true)) {
  }
  moved.reset();
  EXPECT_FALSE(WaitMessage());
}

TEST_F(OutsideWorkTest, AHookServesItsMessageAsItIsTakenFromTheQueue) {
  int served = 0;
  SetMessageHook(0x8126, [&](const Message& m) {
    EXPECT_EQ(m.lparam, 42);
    ++served;
  });
  Post(3, 0x8126, 0, 42);
  ASSERT_TRUE(PeekMessage(std::nullopt, false));
  EXPECT_EQ(served, 0);  // only looked at
  const auto m = PeekMessage(std::nullopt, true);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->id, 0x8126u);  // and then handed on as any other
  EXPECT_EQ(served, 1);
  SetMessageHook(0x8126, nullptr);
  Post(3, 0x8126);
  EXPECT_TRUE(PeekMessage(std::nullopt, true));
  EXPECT_EQ(served, 1);
}

}  // namespace
}  // namespace zb::platform
