/*
 * Takes the tool's arguments from the wide command line instead of argv, and sets up its output
 * streams for UTF-8 text.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/system/paths.h"
#include "tools/command_line.h"

namespace zb::tools {

std::vector<std::string> CommandLineArguments(int, char**) {
  std::vector<std::string> args;
  int n = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!wide) return args;
  // A path's wide text as UTF-8: the platform's one conversion.
  for (int i = 1; i < n; ++i) args.push_back(platform::Utf8OfPath(std::filesystem::path(wide[i])));
  // One block holds the array and its strings, so they are converted before it is freed.
  LocalFree(wide);
  return args;
}

void PrepareStandardStreams() {
  // In text mode each LF would be written as CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  SetConsoleOutputCP(CP_UTF8);
}

}  // namespace zb::tools
