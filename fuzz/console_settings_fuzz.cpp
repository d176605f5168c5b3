// The console's settings (sections VIDEO and BRAILLE of ZELBAR.INI) on any
// text: the window is opened anew with them on the headless backend, text
// is written, scrolled and cleared, and the magnifier's zoom is used.
#include <cstdlib>

#include "console/console.h"
#include "console/console_window.h"
#include "console/screen.h"
#include "console/testing/headless_console.h"
#include "fuzz/fuzz_support.h"
#include "platform/system/messages.h"
#include "platform/window/window.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zb::testing::StartHeadlessConsole(zb::fuzz::ScratchFolder());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zb::fuzz::WriteScratch("ZELBAR.INI", zb::fuzz::AsText(data, size));
  zb::ConsoleCloseWindow();
  zb::ConsoleOpen();
  zb::ConsoleSetBackColor(1);
  zb::ConsoleSetTextColor(15);
  zb::ConsoleWrite("ASSIM FALOU O VOZAVIV\r\n\r\n");
  for (int i = 0; i < 24; ++i) zb::ConsoleWrite("Voc\xEA n\xE3o deve se preocupar.\r\n");
  zb::ConsoleClearScreen();
  // The magnifier: the right button held and moved over the window.
  const zb::platform::WindowId window = zb::ConsoleWindow();
  zb::platform::Post(window, zb::platform::kRButtonDownMessage, 0, (40 << 16) | 100);
  zb::platform::Post(window, zb::platform::kMouseMoveMessage, 0, (300 << 16) | 700);
  zb::platform::Post(window, zb::platform::kRButtonUpMessage, 0, 0);
  zb::ConsolePumpAllMessages();
  return 0;
}
