/*
 * Keeps one process-wide stack of exit hooks and an exit code, and empties the stack through
 * RunExitHooks, which ExitProgram calls directly and std::exit calls again through atexit.
 */
#include "platform/system/program_exit.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zb::platform {
namespace {

struct ExitState {
  std::vector<std::function<void()>> hooks;  // oldest first
  bool atexit_installed = false;
  int code = 0;
};

ExitState& State() {
  // Built before AddExitHook registers RunExitHooks with atexit, so at exit the hooks run before
  // this object is destroyed.
  static ExitState state;
  return state;
}

}  // namespace

void AddExitHook(std::function<void()> hook) {
  ExitState& s = State();
  // A return from main runs the hooks too.
  if (!s.atexit_installed) {
    s.atexit_installed = true;
    std::atexit(RunExitHooks);
  }
  s.hooks.push_back(std::move(hook));
}

void RunExitHooks() {
  ExitState& s = State();
  // Tested afresh each round, so a hook added by a running hook runs next.
  while (!s.hooks.empty()) {
    std::function<void()> hook = std::move(s.hooks.back());
    s.hooks.pop_back();
    hook();
  }
}

void SetExitCode(int code) {
  State().code = code;
}

void ExitProgram() {
  RunExitHooks();
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(State().code);
}

void ExitProgram(int code) {
  SetExitCode(code);
  ExitProgram();
}

}  // namespace zb::platform
