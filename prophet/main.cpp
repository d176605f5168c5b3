// vozaviv: tells random fortunes in Brazilian Portuguese. It shows and speaks
// the title and the prophecies in the console window, plays the end tone,
// leaves all the text on the clipboard and ends.
#include <optional>
#include <string>

#include "base/text.h"
#include "base/text_stream.h"
#include "console/console.h"
#include "prophet/prophecy.h"
#include "service/speaking.h"
#include "service/startup.h"

namespace {
constexpr const char* kTitle = "ASSIM FALOU O VOZAVIV";
}

int main(int argc, char** argv) {
  zb::ConsoleInitialise();
  zb::SpeechComponentsInitialise();
  zb::TextOutput& out = zb::StandardOutput();

  std::optional<std::string> argument;
  if (argc > 1) argument = zb::Utf8ToCp1252(argv[1]);

  // Rate 0: the rate comes from the settings. A voice that cannot start ends
  // the program here, before anything is shown.
  zb::SpeechStartup(0, "");

  zb::ConsoleSetBackColor(1);
  zb::ConsoleSetTextColor(15);
  zb::ConsoleClearScreen();

  zb::WriteLnAndSpeak(kTitle);
  out.WriteLn();
  zb::ProphecyGenerator generator;
  generator.TextLog() = std::string(kTitle) + "\r\n\r\n";

  generator.ComposeProphecies(zb::ReadProphecyCount(argument), out);

  // A key pressed during speech stops it, and the remaining calls return
  // without a sound.
  for (const std::string& prophecy : generator.ProphecyList()) zb::SpeakText(prophecy);

  // A key waiting: the user wants a word; one line is read and let go.
  if (zb::ConsoleKeyWaiting()) zb::StandardInput().ReadLine();

  zb::PlayEndTone();
  zb::ConsoleCopyToClipboard(generator.TextLog());
  zb::SpeechShutdown();
  zb::ConsoleEnd();
}
