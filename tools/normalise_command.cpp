// zelbar normalise TEXT: prints what the engine's normaliser makes of a
// text, with the abbreviations of the voice's ".abr" file.
#include "tools/command.h"
#include "tools/voice_stages.h"

namespace {

int RunNormalise(std::span<const std::string> args, std::span<const std::string> bytes) {
  return zb::tools::RunVoiceStages(bytes, "normalise", args, zb::tools::VoiceStage::kNormalised);
}

}  // namespace

ZELBAR_COMMAND("normalise", "[--data DIR] [--base NAME] TEXT", RunNormalise);
