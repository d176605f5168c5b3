// vozaviv: tells random fortunes in Brazilian Portuguese.
#include <optional>
#include <string>

#include "base/text.h"
#include "base/text_stream.h"
#include "prophet/prophecy.h"

namespace {
constexpr const char* kTitle = "ASSIM FALOU O VOZAVIV";
}

int main(int argc, char** argv) {
  zb::BindStreamsToTerminal();
  zb::TextOutput& out = zb::StandardOutput();

  std::optional<std::string> argument;
  if (argc > 1) argument = zb::Utf8ToCp1252(argv[1]);

  zb::ProphecyGenerator generator;
  out.WriteLn(kTitle);
  out.WriteLn();
  generator.TextLog() = std::string(kTitle) + "\r\n\r\n";

  const int32_t n = zb::ReadProphecyCount(argument);
  generator.ComposeProphecies(n, out);
  return 0;
}
