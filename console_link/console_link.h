// The one seam between the console window and the code below it that must
// wait on it: the sound player, the synthesizers, the system voices' adapters
// and the speech service. They need the keyboard queue (a key is the user's
// request to be quiet), the message pumps and delays that keep the
// program's one thread moving, the window that sound devices and engines
// post to, and the program's two ends. The console installs its link when it
// initialises; tests install the fake in testing/.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/system/messages.h"

namespace zb {

inline constexpr uint32_t kWaveBlockDoneMessage = 957;  // wave-out block finished
inline constexpr uint32_t kEngineWakeMessage =
    2980;  // an engine wants a waiting loop to test again
inline constexpr uint32_t kStopSpeechMessage = 1123;  // speech was stopped

// The wave-out block-done hook: once installed, message 957 to the console
// window calls it with the message's two parameters (device, block) and gets
// no other handling.
using BlockDoneHandler = std::function<void(uint64_t device, int64_t block)>;

class ConsoleLink {
 public:
  virtual ~ConsoleLink() = default;

  // Whether a key waits in the keyboard queue; messages are pumped first.
  virtual bool KeyWaiting() = 0;
  // The next key of the queue, waiting for one.
  virtual uint8_t ReadKey() = 0;
  // Serves every message waiting, for any window.
  virtual void PumpAllMessages() = 0;
  // Waits ms milliseconds, serving messages meanwhile.
  virtual void Delay(uint16_t ms) = 0;
  // The console window, to which the wave-out device and the engines post.
  virtual platform::WindowId Window() = 0;
  virtual void SetBlockDoneHandler(BlockDoneHandler handler) = 0;
  // The normal end of the program (exit code 0 unless one was set).
  [[noreturn]] void End();
  // The abrupt end: exit code 255.
  [[noreturn]] void Abort();

 protected:
  // A link's ends never return; one that did would stop the program.
  virtual void EndProgram() = 0;
  virtual void AbortProgram() = 0;
};

// Makes link the one every caller of Console() reaches; it must outlive
// its use.
void InstallConsoleLink(ConsoleLink& link);

// The installed link. Reaching it before anything was installed is a fault
// of the program: it stops with a message.
ConsoleLink& Console();

}  // namespace zb
