/*
 * Keeps a plain pointer to the installed link, which it does not own, and stops the program when
 * Console finds none.
 */
#include "console_link/console_link.h"

#include <cstdio>
#include <cstdlib>

namespace zb {
namespace {

ConsoleLink*& Installed() {
  static ConsoleLink* link = nullptr;
  return link;
}

}  // namespace

void ConsoleLink::End() {
  // The abort below keeps the noreturn promise should an override return.
  EndProgram();
  std::abort();
}

void ConsoleLink::Abort() {
  AbortProgram();
  std::abort();
}

void InstallConsoleLink(ConsoleLink& link) {
  Installed() = &link;
}

ConsoleLink& Console() {
  ConsoleLink* link = Installed();
  if (!link) {
    std::fputs("the console was used before it was initialised\n", stderr);
    std::abort();
  }
  return *link;
}

}  // namespace zb
