// sd_zelbar: our Portuguese engine and the diphone voice as a
// speech-dispatcher output module. speech-dispatcher starts it with the
// path of its configuration file and speaks the module protocol on its
// standard input and output; standard error goes to the server's log.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "console_link/console_link.h"
#include "platform/system/program_exit.h"
#include "speechd_module/command_queue.h"
#include "speechd_module/module_config.h"
#include "speechd_module/module_link.h"
#include "speechd_module/output_module.h"

int main(int argc, char** argv) {
  using namespace zb::speechd;
  // A server that goes away is seen as the end of the input, not a signal.
  ::signal(SIGPIPE, SIG_IGN);
  const ModuleConfig config = argc > 1 ? ReadModuleConfigFile(argv[1]) : ModuleConfig{};

  ProtocolWriter writer(STDOUT_FILENO);
  StopSignal stop;
  CommandQueue queue;
  OutputModule module(writer, stop, config);
  ModuleLink link([&module] { return module.Quiet(); });
  zb::InstallConsoleLink(link);

  std::thread reader([&] { ReadCommands(STDIN_FILENO, writer, stop, queue); });
  bool running = true;
  while (running) {
    auto next = queue.Next();
    if (!next) {
      // The server went without QUIT: the process ends with it.
      break;
    }
    running = module.Handle(next->command, next->message);
  }
  // The reader may still block on its input: the process ends around it.
  reader.detach();
  zb::platform::ExitProgram(0);
}
