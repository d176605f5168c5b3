// The subcommands of the zelbar tool. Each lives in its own *_command.cpp
// and registers itself with a ZELBAR_COMMAND line; arguments arrive already
// converted to Windows-1252, and a command prints its results in UTF-8, one
// per line, with nothing else on standard output.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zb::tools {

using CommandFunction = int (*)(std::span<const std::string> args);

struct CommandRegistration {
  CommandRegistration(std::string_view name, std::string_view usage, CommandFunction run);
};

// Prints one result line: Windows-1252 text converted to UTF-8.
void PrintLine(std::string_view cp1252_text);

}  // namespace zb::tools

#define ZELBAR_COMMAND(name, usage, function) \
  static const ::zb::tools::CommandRegistration zelbar_command_##function(name, usage, function)
