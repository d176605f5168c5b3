// zelbar tokens TEXT: prints the tokens with their word classes that the engine cuts a text into
// (TokeniseForProsody), with the voice files that --data and --base name.
#include "tools/command.h"
#include "tools/voice_stages.h"

namespace {

int RunTokens(std::span<const std::string> args, std::span<const std::string> bytes) {
  return zb::tools::RunVoiceStages(bytes, "tokens", args, zb::tools::VoiceStage::kTokens);
}

}  // namespace

ZELBAR_COMMAND("tokens", "[--data DIR] [--base NAME] TEXT", RunTokens);
