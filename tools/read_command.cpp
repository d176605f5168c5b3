// zelbar read TEXT: prints, on one line, the text as the speech service
// hands it to the voice: through the reading layer when the settings turn
// it on ([TRADUTOR] LEITURA=S, as shipped), else as it is. Line ends and
// tabs print as blanks.
#include <cstdio>

#include "service/speaking.h"
#include "speech/settings.h"
#include "tools/command.h"

namespace {

int RunRead(std::span<const std::string> args, std::span<const std::string>) {
  if (args.empty()) {
    std::fprintf(stderr, "usage: zelbar read TEXT\n");
    return 2;
  }
  // Several words on the command line make one text.
  std::string text;
  for (const std::string& arg : args) {
    if (!text.empty()) text += ' ';
    text += arg;
  }
  zb::RecordStartDirectory();
  std::string spoken = zb::TextForVoice(text);
  for (char& c : spoken) {
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  zb::tools::PrintLine(spoken);
  return 0;
}

}  // namespace

ZELBAR_COMMAND("read", "TEXT", RunRead);
