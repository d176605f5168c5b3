// How the process ends: through exit hooks that run however the program
// ends (a call of ExitProgram or a return from main), newest first, each run
// once, followed by the run-time's normal exit path with an exit code.
#pragma once

#include <functional>

namespace zb::platform {

// Installs a hook in front of the ones already installed.
void AddExitHook(std::function<void()> hook);

// Runs the installed hooks, newest first, removing each before it runs (so
// a hook that ends the program itself does not run twice).
void RunExitHooks();

// The code the process ends with; 0 until something sets it.
void SetExitCode(int code);

// Runs the hooks and ends the process with the exit code.
[[noreturn]] void ExitProgram();
// Sets the exit code, then as ExitProgram().
[[noreturn]] void ExitProgram(int code);

}  // namespace zb::platform
