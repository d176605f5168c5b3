// zelbar phonemes TEXT: prints the phoneme lines the letter-to-sound rules make of a text, with
// stress marks and pauses (TranscribeTokens), with the voice files that --data and --base name.
#include "tools/command.h"
#include "tools/voice_stages.h"

namespace {

int RunPhonemes(std::span<const std::string> args, std::span<const std::string> bytes) {
  return zb::tools::RunVoiceStages(bytes, "phonemes", args, zb::tools::VoiceStage::kPhonemes);
}

}  // namespace

ZELBAR_COMMAND("phonemes", "[--data DIR] [--base NAME] TEXT", RunPhonemes);
