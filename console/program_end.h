// The ways the program ends: normally (ConsoleEnd), abruptly (ConsoleAbort)
// and the end-of-program hook, which runs however it ends.
#pragma once

namespace zb {

// On from start-up until the end-of-program hook: Ctrl+Break ends the
// program, and system keys other than Left and Right are the platform's.
bool BreakChecking();

// Installed once at start-up, in front of earlier exit hooks: a window
// still open when the program ends is titled "Programa terminado", gets its
// Close item enabled and the default procedure, and break checking ends.
void InstallEndOfProgramHook();

}  // namespace zb
