// The tool's command line and standard streams as the system gives them.
#pragma once

#include <string>
#include <vector>

namespace zb::tools {

// The arguments after the program's name, as UTF-8: on Linux byte for byte
// as given; on Windows converted from the wide command line, so that every
// character given arrives whatever the ANSI code page.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Standard output and error take the bytes as written: lines end in LF on
// every system, and a Windows console shows UTF-8.
void PrepareStandardStreams();

}  // namespace zb::tools
