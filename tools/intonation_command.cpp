// zelbar intonation TEXT: prints the tokens of a text with their intonation codes
// (AssignIntonation), with the voice files that --data and --base name.
#include "tools/command.h"
#include "tools/voice_stages.h"

namespace {

int RunIntonation(std::span<const std::string> args, std::span<const std::string> bytes) {
  return zb::tools::RunVoiceStages(bytes, "intonation", args, zb::tools::VoiceStage::kIntonation);
}

}  // namespace

ZELBAR_COMMAND("intonation", "[--data DIR] [--base NAME] TEXT", RunIntonation);
