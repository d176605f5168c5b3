// The module's link to "the console" for the speech code below it. The
// module has no window and no keyboard: its window is only the target the
// sound device and the engine post to, delays sleep in short steps and
// serve the platform's messages (the device's block-done message goes to
// the player's handler), and no key is ever typed. The user's request to
// be quiet, which the speech code reads from the keyboard queue, comes
// from the server's STOP instead: while the session asks for quiet the
// link answers that a key waits, so every player and synthesizer below
// stops at the same check, and within the same bound, as for a key in the
// program. The key is never there to be read.
#pragma once

#include <cstdint>
#include <functional>

#include "console_link/console_link.h"

namespace zb::speechd {

// Where the module's own messages go (the reader's wake-up among them).
inline constexpr platform::WindowId kModuleWindow = 1;
inline constexpr uint32_t kCommandArrivedMessage = 0x0400;  // the desktop's first private one

class ModuleLink : public ConsoleLink {
 public:
  // quiet answers whether the message being spoken is to stop.
  explicit ModuleLink(std::function<bool()> quiet) : quiet_(std::move(quiet)) {}

  bool KeyWaiting() override;
  // No key can come: answers 0 at once rather than wait for ever.
  uint8_t ReadKey() override { return 0; }
  void PumpAllMessages() override;
  void Delay(uint16_t ms) override;
  platform::WindowId Window() override { return kModuleWindow; }
  void SetBlockDoneHandler(BlockDoneHandler handler) override { handler_ = std::move(handler); }

 protected:
  void EndProgram() override;
  void AbortProgram() override;

 private:
  std::function<bool()> quiet_;
  BlockDoneHandler handler_;
};

}  // namespace zb::speechd
