// zelbar tokens TEXT: prints the tokens with their word classes that the engine cuts a text into
// (TokeniseForProsody), with the voice files that --data and --base name.
#include "tools/command.h"
#include "tools/voice_stages.h"

namespace {

int RunTokens(std::span<const std::string> args) {
  return zb::tools::RunVoiceStages("tokens", args, zb::tools::VoiceStage::kTokens);
}

}  // namespace

ZELBAR_COMMAND("tokens", "[--data DIR] [--base NAME] TEXT", RunTokens);
