/*
 * Both endings finish in platform::ExitProgram, and an exit hook turns a window still open by then
 * over to the platform's default procedure.
 */
#include "console/program_end.h"

#include "console/console.h"
#include "console/console_window.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "platform/system/program_exit.h"
#include "platform/window/window.h"

namespace zb {
namespace {

bool g_break_checking = true;
bool g_hook_installed = false;

}  // namespace

bool BreakChecking() {
  return g_break_checking;
}

void InstallEndOfProgramHook() {
  if (g_hook_installed) return;
  g_hook_installed = true;
  platform::AddExitHook([] {
    if (!ScreenExists()) return;
    const platform::WindowId window = ConsoleWindow();
    platform::SetWindowTitle(window, "Programa terminado");
    platform::EnableCloseItem(window, true);
    g_break_checking = false;
    platform::SetWindowProcedure(window, platform::DefaultWindowProcedure);
  });
}

void ConsoleEnd() {
  // ConsoleKeyWaiting opens the window when there is none, so without this check a program that
  // never had a screen would open one just to end.
  if (ScreenExists()) {
    while (ConsoleKeyWaiting()) ConsoleReadKey();
    ConsoleCloseWindow();
  }
  // The exit code stays what it is: 0 unless something set it.
  platform::ExitProgram();
}

void ConsoleAbort() {
  // Only a read waiting with the focus has put up a caret.
  if (KeyAwaitedWithFocus()) platform::DestroyCaret();
  platform::ExitProgram(255);
}

}  // namespace zb
