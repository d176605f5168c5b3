#include "platform/system/messages.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/system/clock.h"

namespace zb::platform {
namespace {

struct Scheduled {
  int64_t due_ms;
  Message message;
};

// The queue's state, shared between the GUI thread and posting threads.
struct Queue {
  std::mutex mutex;
  std::condition_variable posted;
  std::deque<Message> messages;
  // Keyed by (due time, handle) so that equal times keep their order.
  std::map<std::pair<int64_t, uint64_t>, Message> scheduled;
  uint64_t next_handle = 1;
  InputSource* input = nullptr;
  bool input_exhausted = false;
  // Outside work under way (OutsideWork objects alive).
  int outside_work = 0;
  // Only the GUI thread reads and writes these.
  uint8_t held_keys = 0;
  std::map<uint32_t, MessageHook> hooks;
};

Queue& TheQueue() {
  static Queue q;
  return q;
}

// Moves the scheduled messages that are due into the queue. Lock held.
void CollectDue(Queue& q) {
  const int64_t now = ClockMs();
  while (!q.scheduled.empty() && q.scheduled.begin()->first.first <= now) {
    q.messages.push_back(q.scheduled.begin()->second);
    q.scheduled.erase(q.scheduled.begin());
  }
}

std::optional<int64_t> NextDue(Queue& q) {
  if (q.scheduled.empty()) return std::nullopt;
  return q.scheduled.begin()->first.first;
}

// Lets the input source deliver, waiting at most until until_ms. The lock is
// let go meanwhile, since the source posts. Answers whether more can come.
bool AwaitInput(Queue& q, std::unique_lock<std::mutex>& lock, std::optional<int64_t> until_ms) {
  InputSource* input = q.input;
  lock.unlock();
  const bool more = input->WaitForInput(until_ms);
  lock.lock();
  if (!more) q.input_exhausted = true;
  return more;
}

// Lets the input source deliver what it has ready, without waiting.
void PollInput(Queue& q, std::unique_lock<std::mutex>& lock) {
  if (!q.input || q.input_exhausted) return;
  AwaitInput(q, lock, ClockMs());
}

}  // namespace

void MakeQueue() {
  TheQueue();
}

void SetInputSource(InputSource* source) {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.input = source;
  q.input_exhausted = false;
}

namespace {
void Enqueue(Message message, bool first) {
  Queue& q = TheQueue();
  InputSource* input;
  message.time_ms = ClockMs();
  {
    std::lock_guard lock(q.mutex);
    if (first) {
      q.messages.push_front(std::move(message));
    } else {
      q.messages.push_back(std::move(message));
    }
    input = q.input;
  }
  q.posted.notify_all();
  if (input) input->Wake();
}
}  // namespace

void Post(WindowId window, uint32_t id, uint64_t wparam, int64_t lparam) {
  Enqueue(Message{window, id, wparam, lparam, 0}, false);
}

void Post(const Message& message) {
  Enqueue(message, false);
}

void PostFirst(const Message& message) {
  Enqueue(message, true);
}

void PostQuit(int exit_code) {
  Post(0, kQuitMessage, static_cast<uint64_t>(exit_code));
}

uint64_t PostAt(int64_t due_ms, WindowId window, uint32_t id, uint64_t wparam, int64_t lparam) {
  Queue& q = TheQueue();
  uint64_t handle;
  InputSource* input;
  {
    std::lock_guard lock(q.mutex);
    handle = q.next_handle++;
    q.scheduled.emplace(std::make_pair(due_ms, handle),
                        Message{window, id, wparam, lparam, due_ms});
    input = q.input;
  }
  q.posted.notify_all();
  if (input) input->Wake();
  return handle;
}

void CancelScheduled(uint64_t handle) {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  for (auto it = q.scheduled.begin(); it != q.scheduled.end(); ++it) {
    if (it->first.second == handle) {
      q.scheduled.erase(it);
      return;
    }
  }
}

std::optional<Message> PeekMessage(std::optional<WindowId> window, bool remove) {
  Queue& q = TheQueue();
  std::unique_lock lock(q.mutex);
  PollInput(q, lock);
  CollectDue(q);
  const auto it = std::find_if(q.messages.begin(), q.messages.end(),
                               [&](const Message& m) { return !window || m.window == *window; });
  if (it == q.messages.end()) return std::nullopt;
  Message m = *it;
  if (!remove) return m;
  q.messages.erase(it);
  if (const auto held = HeldKeysOf(m)) q.held_keys = *held;
  const auto hook = q.hooks.find(m.id);
  if (hook == q.hooks.end()) return m;
  // The hook may post, so it runs without the lock; a copy, in case it
  // replaces itself.
  const MessageHook serve = hook->second;
  lock.unlock();
  serve(m);
  return m;
}

void SetMessageHook(uint32_t id, MessageHook hook) {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  if (hook) {
    q.hooks[id] = std::move(hook);
  } else {
    q.hooks.erase(id);
  }
}

OutsideWork::OutsideWork() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  ++q.outside_work;
}

OutsideWork::~OutsideWork() {
  if (!held_) return;
  Queue& q = TheQueue();
  {
    std::lock_guard lock(q.mutex);
    --q.outside_work;
  }
  // A wait that only went on for this work may now end.
  q.posted.notify_all();
}

OutsideWork::OutsideWork(OutsideWork&& other) noexcept : held_(other.held_) {
  other.held_ = false;
}

OutsideWork& OutsideWork::operator=(OutsideWork&& other) noexcept {
  if (this != &other) {
    OutsideWork released(std::move(*this));
    held_ = other.held_;
    other.held_ = false;
  }
  return *this;
}

namespace {
constexpr int kHeldShift = 32;
constexpr int64_t kHeldPresent = int64_t{1} << 39;
constexpr int kTypedShift = 40;
constexpr int64_t kTypedPresent = int64_t{1} << 48;
}  // namespace

bool IsInputMessage(uint32_t id) {
  return (id >= 0x0100 && id <= 0x0109) || (id >= 0x0200 && id <= 0x020E);
}

int64_t WithHeldKeys(int64_t lparam, uint8_t held_keys) {
  lparam &= ~((int64_t{0x7F} << kHeldShift) | kHeldPresent);
  return lparam | (int64_t{held_keys & 0x7F} << kHeldShift) | kHeldPresent;
}

int64_t WithTypedCharacter(int64_t lparam, uint8_t character) {
  lparam &= ~((int64_t{0xFF} << kTypedShift) | kTypedPresent);
  return lparam | (int64_t{character} << kTypedShift) | kTypedPresent;
}

std::optional<uint8_t> HeldKeysOf(const Message& message) {
  if (!IsInputMessage(message.id) || !(message.lparam & kHeldPresent)) return std::nullopt;
  return static_cast<uint8_t>((message.lparam >> kHeldShift) & 0x7F);
}

std::optional<uint8_t> TypedCharacterOf(const Message& message) {
  if (!IsInputMessage(message.id) || !(message.lparam & kTypedPresent)) return std::nullopt;
  return static_cast<uint8_t>((message.lparam >> kTypedShift) & 0xFF);
}

uint8_t HeldKeys() {
  return TheQueue().held_keys;
}

bool WaitMessage() {
  Queue& q = TheQueue();
  std::unique_lock lock(q.mutex);
  for (;;) {
    CollectDue(q);
    if (!q.messages.empty()) return true;
    const std::optional<int64_t> due = NextDue(q);
    if (ClockIsVirtual()) {
      // Input first: a scripted key at an earlier time than the next
      // scheduled message comes before it.
      if (q.input && !q.input_exhausted) {
        const bool more = AwaitInput(q, lock, due);
        if (!q.messages.empty()) return true;
        if (!due && more) continue;
      }
      if (!due) {
        if (q.outside_work == 0) return false;
        // Nothing the clock could jump to: what comes next is posted by
        // work running in real time.
        q.posted.wait(lock, [&] {
          return !q.messages.empty() || !q.scheduled.empty() || q.outside_work == 0;
        });
        continue;
      }
      AdvanceVirtualClock(*due);
      continue;
    }
    if (q.input && !q.input_exhausted) {
      AwaitInput(q, lock, due);
      continue;
    }
    if (due) {
      const auto wait = std::chrono::milliseconds(std::max<int64_t>(0, *due - ClockMs()));
      q.posted.wait_for(lock, wait);
    } else {
      q.posted.wait(lock);
    }
  }
}

void Sleep(int64_t ms) {
  if (ms <= 0) return;
  if (ClockIsVirtual()) {
    AdvanceVirtualClock(ClockMs() + ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

}  // namespace zb::platform
