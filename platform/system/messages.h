// The one message queue of the GUI thread. Everything that reaches program
// code comes through it: window input, the wave-out device's block-done
// message, engine wake-ups and stops. Posting is safe from any thread;
// waiting blocks until a message is queued (no busy loop). Message numbers
// and their parameters follow the desktop convention the console and the
// speech code are written against (WM_QUIT is 0x0012, and so on).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace zb::platform {

// A window of the program; 0 addresses the thread itself.
using WindowId = uint32_t;

struct Message {
  WindowId window = 0;
  uint32_t id = 0;
  uint64_t wparam = 0;
  int64_t lparam = 0;
  int64_t time_ms = 0;  // program clock when it was posted
};

// Input messages: the key messages 0x0100..0x0109 and the mouse messages
// 0x0200..0x020E. Above the 32 bits the desktop convention uses, their
// lparam carries the modifier keys held when the input happened, and a key
// down carries the Windows-1252 character it types (which translation turns
// into a character message).
inline constexpr uint8_t kShiftHeld = 1;
inline constexpr uint8_t kCtrlHeld = 2;
inline constexpr uint8_t kAltHeld = 4;
bool IsInputMessage(uint32_t id);
int64_t WithHeldKeys(int64_t lparam, uint8_t held_keys);
int64_t WithTypedCharacter(int64_t lparam, uint8_t character);
// Nothing for messages that are not input or carry no such part.
std::optional<uint8_t> HeldKeysOf(const Message& message);
std::optional<uint8_t> TypedCharacterOf(const Message& message);

inline constexpr uint32_t kQuitMessage = 0x0012;

// Where input comes from: the window system's backend. It is told when a
// message has been posted from another thread, and asked to wait for input
// of its own until a time on the program clock (or without end).
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Any thread: wake a WaitForInput in progress.
  virtual void Wake() = 0;
  // GUI thread: moves input that is ready into the queue with Post; waits at
  // most until until_ms (nothing: no limit) when there is none. Answers false
  // when no input can ever come again.
  virtual bool WaitForInput(std::optional<int64_t> until_ms) = 0;
};

// Makes the queue now if it is not made yet. State that posts from another
// thread while the program ends calls it before it is made itself: static
// objects go in reverse order of making, so the queue outlives it.
void MakeQueue();

// Installs the backend's input source (none: only posted messages arrive).
void SetInputSource(InputSource* source);

// Any thread.
void Post(WindowId window, uint32_t id, uint64_t wparam = 0, int64_t lparam = 0);
void PostQuit(int exit_code);
// Any thread: posts a whole message (its time becomes now).
void Post(const Message& message);
// GUI thread: queues the message ahead of every other one, as translation
// does with the character message of the key down being served.
void PostFirst(const Message& message);

// Any thread: posts the message when the program clock reaches due_ms.
// Answers a handle for CancelScheduled.
uint64_t PostAt(int64_t due_ms, WindowId window, uint32_t id, uint64_t wparam = 0,
                int64_t lparam = 0);
void CancelScheduled(uint64_t handle);

// GUI thread: the oldest queued message, of the given window only when one
// is named; removed from the queue when remove is set. Collects input that
// is ready and scheduled messages that are due first, without waiting.
// Removing an input message makes its held keys those of HeldKeys().
std::optional<Message> PeekMessage(std::optional<WindowId> window, bool remove);

// GUI thread: the modifier keys (kShiftHeld, kCtrlHeld, kAltHeld) held at
// the time of the input message last removed from the queue.
uint8_t HeldKeys();

// GUI thread: blocks until a message is queued. On a virtual clock the clock
// jumps to the next scheduled message instead of sleeping. Answers false when
// nothing can ever arrive (no queued or scheduled message, no input source
// that can still deliver and no outside work under way): the caller ends as
// on a quit message.
bool WaitMessage();

// GUI thread: a function that serves every message of this number as it is
// taken from the queue, before the one who took it sees it (who then treats
// it as any other message). This is how outside components that report on
// threads of their own (a speech service) have their reports handled on the
// GUI thread, while the thread serves messages. Replaces an earlier hook of
// the same number; an empty function removes it.
using MessageHook = std::function<void(const Message& message)>;
void SetMessageHook(uint32_t id, MessageHook hook);

// Work going on outside the GUI thread that will post a message when it has
// something to report (a speech service speaking a text). While any is held,
// WaitMessage never concludes that nothing can arrive: on the virtual clock,
// with nothing queued or scheduled, it waits for the post in real time.
// Held from any thread; movable, released when destroyed.
class OutsideWork {
 public:
  OutsideWork();
  ~OutsideWork();
  OutsideWork(OutsideWork&& other) noexcept;
  OutsideWork& operator=(OutsideWork&& other) noexcept;
  OutsideWork(const OutsideWork&) = delete;
  OutsideWork& operator=(const OutsideWork&) = delete;

 private:
  bool held_ = true;
};

// GUI thread: lets the program clock pass ms milliseconds (sleeps on the
// real clock, advances the virtual one) without serving messages.
void Sleep(int64_t ms);

}  // namespace zb::platform
