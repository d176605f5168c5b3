// zelbar setting SECTION KEY: prints the value ReadSetting gives, "@"
// expanded, with the folder zelbar runs in as StartDirectory.
#include <cstdio>

#include "speech/settings.h"
#include "tools/command.h"

namespace {

int RunSetting(std::span<const std::string> args, std::span<const std::string>) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: zelbar setting SECTION KEY\n");
    return 2;
  }
  zb::RecordStartDirectory();
  zb::tools::PrintLine(zb::ReadSetting(args[0], args[1]));
  return 0;
}

}  // namespace

ZELBAR_COMMAND("setting", "SECTION KEY", RunSetting);
