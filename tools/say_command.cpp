// zelbar say TEXT: speaks a text through the speech service as a program
// does: SpeechStartup with the rate of the settings, SpeakText, and
// SpeechShutdown. The console's text (a start-up failure's message) goes to
// standard error; a key typed on standard input stops the speech. When the
// voice cannot start, the tool waits for Enter and ends as the program
// would.
#include <cstdio>

#include "console/console.h"
#include "platform/window/headless_backend.h"
#include "service/speaking.h"
#include "service/startup.h"
#include "tools/command.h"

namespace {

int RunSay(std::span<const std::string> args, std::span<const std::string>) {
  if (args.empty()) {
    std::fprintf(stderr, "usage: zelbar say TEXT\n");
    return 2;
  }
  // Several words on the command line make one text.
  std::string text;
  for (const std::string& arg : args) {
    if (!text.empty()) text += ' ';
    text += arg;
  }
  // Standard output holds only results: the console text goes to standard error.
  zb::platform::headless::MirrorToStandardError();
  zb::ConsoleInitialise();
  zb::SpeechComponentsInitialise();
  zb::SpeechStartup(0, "");
  zb::SpeakText(text);
  zb::SpeechShutdown();
  return 0;
}

}  // namespace

ZELBAR_COMMAND("say", "TEXT", RunSay);
