// The message pumps: all window messages are served from inside these.
#include <cstdio>
#include <optional>
#include <string>

#include "console/console.h"
#include "platform/system/folders.h"
#include "platform/window/window.h"

namespace zb {
namespace {

void Pump(std::optional<platform::WindowId> window) {
  while (const std::optional<platform::Message> m = platform::PeekMessage(window, true)) {
    if (m->id == platform::kQuitMessage) ConsoleAbort();
    platform::TranslateMessage(*m);
    platform::DispatchMessage(*m);
  }
}

}  // namespace

void ConsolePumpAllMessages() {
  Pump(std::nullopt);
}

void ConsolePumpWindowMessages() {
  // No window yet: as with a null window handle, every message.
  const platform::WindowId window = ConsoleWindow();
  Pump(window ? std::optional<platform::WindowId>(window) : std::nullopt);
}

void ConsoleDelay(uint16_t ms) {
  platform::Sleep(ms);
  ConsolePumpAllMessages();
  ConsolePumpWindowMessages();
}

void ConsoleWaitMessage() {
  if (platform::WaitMessage()) return;
  // Only without a window system: no key, timer or sound is left to come.
  // The program's name as UTF-8: the name on disk is UTF-8 here and wide on
  // Windows.
  const std::u8string name = platform::ExecutablePath().filename().u8string();
  std::fprintf(stderr, "%.*s: no more input can arrive; ending as on a quit message\n",
               static_cast<int>(name.size()), reinterpret_cast<const char*>(name.data()));
  ConsoleAbort();
}

}  // namespace zb
