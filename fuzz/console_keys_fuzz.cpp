// The console's key and character handlers on any sequence of window
// messages: key downs (plain and system), key ups, characters and focus
// changes, with any modifier keys held, served by the console's pump on
// the headless backend; now and then the program reads a key. Each input
// starts with an empty queue and the braille keyboard off.
//
// Ctrl+Break and Alt+F4 end the program by design, so they are not sent.
#include <cstdlib>

#include "console/braille.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/testing/headless_console.h"
#include "fuzz/fuzz_support.h"
#include "platform/system/messages.h"
#include "platform/window/keys.h"
#include "platform/window/window.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zb::testing::StartHeadlessConsole(zb::fuzz::ScratchFolder());
  zb::ConsoleOpen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zb::platform;
  zb::ConsoleSetBrailleMode(0);
  while (zb::ConsoleKeyWaiting()) zb::ConsoleReadKey();
  const WindowId window = zb::ConsoleWindow();
  // Three bytes a message: kind and held keys, code, typed character.
  for (size_t i = 0; i + 3 <= size; i += 3) {
    const uint8_t kind = data[i] & 7;
    const uint8_t held = (data[i] >> 3) & 7;
    const uint8_t code = data[i + 1];
    const int64_t lparam = WithTypedCharacter(WithHeldKeys(0, held), data[i + 2]);
    const bool ends_program =
        code == kVkCancel || (code == kVkF4 && (held & kAltHeld)) || (code == kVkF4 && kind == 1);
    switch (kind) {
      case 0:
        if (!ends_program) Post(window, kKeyDownMessage, code, lparam);
        break;
      case 1:
        if (!ends_program) Post(window, kSysKeyDownMessage, code, lparam);
        break;
      case 2:
        Post(window, kKeyUpMessage, code, lparam);
        break;
      case 3:
        Post(window, kCharMessage, code, lparam);
        break;
      case 4:
        Post(window, data[i + 2] & 1 ? kSetFocusMessage : kKillFocusMessage, 0, 0);
        break;
      case 5:
        if (zb::ConsoleKeyWaiting()) zb::ConsoleReadKey();
        break;
      case 6:
        Post(window, kSysKeyUpMessage, code, lparam);
        break;
      default:
        zb::ConsolePumpAllMessages();
        break;
    }
  }
  zb::ConsolePumpAllMessages();
  if (zb::QueuedKeys().size() > zb::kKeyQueueSize) std::abort();
  return 0;
}
