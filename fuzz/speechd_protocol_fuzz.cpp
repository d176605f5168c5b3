// sd_zelbar's readers of the server's input: any bytes cut into lines and
// parsed into commands; every message's SSML read and turned into what is
// spoken, with the settings the input itself sets.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "speechd_module/protocol_parser.h"
#include "speechd_module/spoken_text.h"
#include "speechd_module/ssml_reader.h"
#include "speechd_module/voice_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zb::speechd;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  LineSplitter lines;
  ProtocolParser parser;
  VoiceSettings settings;
  lines.Feed(input, [&](std::string_view line, bool cut) {
    auto step = parser.Take(line, cut);
    if (!step.command) return;
    const Command& c = *step.command;
    switch (c.kind) {
      case CommandKind::kSet:
        for (const auto& [name, value] : c.values) ApplySetting(settings, name, value);
        break;
      case CommandKind::kSpeak:
        MessageUtterance(ReadSsml(c.text), settings);
        break;
      case CommandKind::kChar:
        CharacterUtterance(c.text, settings);
        break;
      case CommandKind::kKey:
        KeyUtterance(c.text, settings);
        break;
      default:
        break;
    }
  });
  return 0;
}
