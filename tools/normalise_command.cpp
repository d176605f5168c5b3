// zelbar normalise TEXT: prints what the engine's normaliser makes of a
// text, with the abbreviations of the voice's ".abr" file.
#include <cstdio>

#include "tools/command.h"
#include "tools/voice_data_args.h"
#include "tts/dictionaries.h"
#include "tts/normalise.h"

namespace {

int RunNormalise(std::span<const std::string> args) {
  zb::tools::VoiceDataArgs data;
  std::string error;
  if (!zb::tools::ParseVoiceDataArgs(args, data, error)) {
    std::fprintf(stderr, "zelbar normalise: %s\n", error.c_str());
    return 2;
  }
  if (data.positional.empty()) {
    std::fprintf(stderr, "zelbar normalise: no text given\n");
    return 2;
  }
  // Several arguments are one text, as the shell split it.
  std::string text = data.positional.front();
  for (size_t i = 1; i < data.positional.size(); ++i) text += " " + data.positional[i];

  zb::tts::AbbreviationDictionary abbreviations;
  const std::filesystem::path file = data.File(".abr");
  if (!abbreviations.LoadAbbreviations(file)) {
    std::fprintf(stderr, "zelbar normalise: cannot read %s; going on without abbreviations\n",
                 file.string().c_str());
  }
  zb::tools::PrintLine(zb::tts::NormaliseText(text, abbreviations));
  return 0;
}

}  // namespace

ZELBAR_COMMAND("normalise", "[--data DIR] [--base NAME] TEXT", RunNormalise);
