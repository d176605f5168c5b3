#include "speechd_module/module_link.h"

#include <algorithm>
#include <optional>

#include "platform/system/clock.h"
#include "platform/system/program_exit.h"

namespace zb::speechd {
namespace {

constexpr int64_t kDelayStepMs = 10;

}  // namespace

bool ModuleLink::KeyWaiting() {
  PumpAllMessages();
  return quiet_();
}

void ModuleLink::PumpAllMessages() {
  while (auto m = platform::PeekMessage(std::nullopt, true)) {
    if (m->id == platform::kQuitMessage) Abort();
    if (m->window == kModuleWindow && m->id == kWaveBlockDoneMessage && handler_) {
      handler_(m->wparam, m->lparam);
    }
    // Everything else only wakes a wait (the engine's 2980, the stop's
    // 1123, a command that arrived); the waits then test again.
  }
}

void ModuleLink::Delay(uint16_t ms) {
  const int64_t end = platform::ClockMs() + ms;
  for (int64_t now = platform::ClockMs(); now < end; now = platform::ClockMs()) {
    platform::Sleep(std::min(kDelayStepMs, end - now));
    PumpAllMessages();
  }
}

void ModuleLink::EndProgram() {
  platform::ExitProgram();
}

void ModuleLink::AbortProgram() {
  platform::ExitProgram(255);
}

}  // namespace zb::speechd
