// zelbar: the command-line tool for voice authors and tests.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/text.h"
#include "tools/command.h"
#include "tools/command_line.h"

namespace zb::tools {
namespace {

struct Command {
  std::string usage;
  CommandFunction run;
};

// The map is built on the first call, so a command registered during static initialization finds
// it ready whatever order the source files are initialized in. std::less<> lets main look up a
// string_view without making a string.
std::map<std::string, Command, std::less<>>& Commands() {
  static std::map<std::string, Command, std::less<>> commands;
  return commands;
}

int Usage() {
  std::fprintf(stderr, "usage: zelbar COMMAND [ARGUMENTS]\ncommands:\n");
  for (const auto& [name, command] : Commands()) {
    std::fprintf(stderr, "  zelbar %s %s\n", name.c_str(), command.usage.c_str());
  }
  return 2;
}

}  // namespace

CommandRegistration::CommandRegistration(std::string_view name, std::string_view usage,
                                         CommandFunction run) {
  // emplace keeps the entry already there, so a second command of the same name is ignored.
  Commands().emplace(std::string(name), Command{std::string(usage), run});
}

void PrintLine(std::string_view cp1252_text) {
  const std::string utf8 = Cp1252ToUtf8(cp1252_text) + "\n";
  // Written by length, so a zero byte in the text does not end the line early.
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

}  // namespace zb::tools

int main(int argc, char** argv) {
  using zb::tools::Commands;
  zb::tools::PrepareStandardStreams();
  std::vector<std::string> bytes = zb::tools::CommandLineArguments(argc, argv);
  if (bytes.empty()) return zb::tools::Usage();
  const auto it = Commands().find(std::string_view(bytes[0]));
  if (it == Commands().end()) {
    std::fprintf(stderr, "zelbar: unknown command '%s'\n", bytes[0].c_str());
    return zb::tools::Usage();
  }
  // Without the command's name, args[i] and bytes[i] are the same argument in code page and
  // original form; "wav x.wav casa" leaves x.wav at index 0 of both.
  bytes.erase(bytes.begin());
  std::vector<std::string> args;
  for (const std::string& arg : bytes) args.push_back(zb::Utf8ToCp1252(arg));
  return it->second.run(args, bytes);
}
