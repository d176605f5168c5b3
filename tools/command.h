// The subcommands of the zelbar tool. Each lives in its own *_command.cpp
// and registers itself with a ZELBAR_COMMAND line; arguments arrive already
// converted to Windows-1252, and a command prints its results in UTF-8, one
// per line, with nothing else on standard output.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zb::tools {

// A command's arguments arrive twice, in the same order: `args` converted
// from UTF-8 to Windows-1252 for the speech code, and `bytes` as they were
// given. A file name is taken from `bytes`, so that it reaches the file
// system byte for byte, whatever its encoding.
using CommandFunction = int (*)(std::span<const std::string> args,
                                std::span<const std::string> bytes);

struct CommandRegistration {
  CommandRegistration(std::string_view name, std::string_view usage, CommandFunction run);
};

// Prints one result line: Windows-1252 text converted to UTF-8.
void PrintLine(std::string_view cp1252_text);

}  // namespace zb::tools

#define ZELBAR_COMMAND(name, usage, function) \
  static const ::zb::tools::CommandRegistration zelbar_command_##function(name, usage, function)
