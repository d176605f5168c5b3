/*
 * Turns each message that reaches the console window into a call on the part of the console that
 * serves it: screen, focus, display, keyboard, braille or magnifier. A served message is answered
 * with 0, and the rest get the default procedure's result. The one piece of state kept here is the
 * block-done handler, set through ConsoleSetBlockDoneHandler and called when a wave block
 * finishes.
 */
#include "console/window_proc.h"

#include "console/braille.h"
#include "console/console.h"
#include "console/console_window.h"
#include "console/display.h"
#include "console/keyboard.h"
#include "console/magnifier.h"
#include "console/program_end.h"
#include "console/screen.h"
#include "platform/window/keys.h"

namespace zb {
namespace {

// Built on first use and empty until a handler is set, which the dispatch tests before calling it.
BlockDoneHandler& BlockDone() {
  static BlockDoneHandler handler;
  return handler;
}

// The pointer position is packed in lparam, x in the low 16 bits and y in the next 16: 0x00320064
// gives x 100 and y 50.
int MouseX(const platform::Message& m) {
  return static_cast<int>(m.lparam & 0xFFFF);
}

int MouseY(const platform::Message& m) {
  return static_cast<int>((m.lparam >> 16) & 0xFFFF);
}

}  // namespace

void ConsoleSetBlockDoneHandler(BlockDoneHandler handler) {
  // Once installed it stays: an empty handler does not remove it.
  if (handler) BlockDone() = std::move(handler);
}

int64_t ConsoleWindowProcedure(const platform::Message& m, platform::SizeLimits* limits) {
  using namespace platform;
  // Stored before the dispatch, so that even ScreenCreate runs with the handle set.
  SetConsoleWindowHandle(m.window);
  // Only the low byte counts as key or character: 0x141 is taken as 0x41.
  const auto code = static_cast<uint8_t>(m.wparam & 0xFF);
  switch (m.id) {
    case kCreateMessage:
      ScreenCreate();
      return 0;
    case kDestroyMessage:
      ScreenDestroy();
      PostQuit(0);
      return 0;
    case kSetFocusMessage:
      FocusGainedHandler();
      return 0;
    case kKillFocusMessage:
      FocusLostHandler();
      return 0;
    case kPaintMessage:
      DisplayPaint();
      return 0;
    case kCloseMessage:
      ConsoleEnd();
    case kGetMinMaxInfoMessage:
      if (limits) DisplaySizeLimits(*limits);
      return 0;
    case kKeyDownMessage:
      KeyDownHandler(code);
      return 0;
    case kSysKeyDownMessage:
      // While break checking is on only Left and Right are the console's;
      // the rest (Alt+F4 among them) is the platform's.
      if (!BreakChecking() || code == kVkLeft || code == kVkRight) {
        // With break checking off every system key lands here, and the default procedure does not
        // get to act on Alt+F4.
        KeyDownHandler(code);
        return 0;
      }
      return DefaultWindowProcedure(m, limits);
    case kKeyUpMessage:
      // A release is tried as a braille chord only in a braille mode; one the chord code declines
      // still gets the default handling.
      if (BrailleMode() != 0 && BrailleChordRelease(code)) return 0;
      return DefaultWindowProcedure(m, limits);
    case kCharMessage:
      CharacterHandler(code);
      return 0;
    case kMouseMoveMessage:
      MagnifierMove(MouseX(m), MouseY(m));
      return 0;
    case kRButtonDownMessage:
      MagnifierStart(MouseX(m), MouseY(m));
      return 0;
    case kRButtonUpMessage:
      MagnifierEnd(MouseX(m), MouseY(m));
      return 0;
    case kWaveBlockDoneMessage:
      if (BlockDone()) {
        BlockDone()(m.wparam, m.lparam);
        return 0;
      }
      return DefaultWindowProcedure(m, limits);
    default:
      // The engines' wake-up and the stop message among them: they only
      // end a wait.
      return DefaultWindowProcedure(m, limits);
  }
}

}  // namespace zb
