// vozaviv: tells random fortunes in Brazilian Portuguese, in the console
// window, and leaves them on the clipboard.
#include <optional>
#include <string>

#include "base/text.h"
#include "base/text_stream.h"
#include "console/console.h"
#include "prophet/prophecy.h"

namespace {
constexpr const char* kTitle = "ASSIM FALOU O VOZAVIV";
}

int main(int argc, char** argv) {
  zb::ConsoleInitialise();
  zb::TextOutput& out = zb::StandardOutput();

  std::optional<std::string> argument;
  if (argc > 1) argument = zb::Utf8ToCp1252(argv[1]);

  // Speech start-up goes first here once the speech service exists; a
  // failure there ends the program before anything is shown.

  zb::ConsoleSetBackColor(1);
  zb::ConsoleSetTextColor(15);
  zb::ConsoleClearScreen();

  // The title is written (and, with the speech service, spoken), then an
  // empty line follows it.
  out.WriteLn(kTitle);
  out.WriteLn();
  zb::ProphecyGenerator generator;
  generator.TextLog() = std::string(kTitle) + "\r\n\r\n";

  const int32_t n = zb::ReadProphecyCount(argument);
  generator.ComposeProphecies(n, out);

  // Speaking each prophecy comes here with the speech service; a key
  // pressed meanwhile cuts speech off and is answered below.

  // A key waiting: the user wants a word; one line is read and let go.
  if (zb::ConsoleKeyWaiting()) zb::StandardInput().ReadLine();

  // The end tone and the speech shut-down come here.

  zb::ConsoleCopyToClipboard(generator.TextLog());
  zb::ConsoleEnd();
}
