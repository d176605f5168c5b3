// zelbar version: prints the tool's version.
#include "tools/command.h"

namespace {
int RunVersion(std::span<const std::string>, std::span<const std::string>) {
  zb::tools::PrintLine("zelbar 0.1");
  return 0;
}
}  // namespace

ZELBAR_COMMAND("version", "", RunVersion);
