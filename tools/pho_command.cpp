// zelbar pho TEXT: prints the synthesizer phoneme lines of a text, with durations and pitch targets
// (BuildPhonemeLines), with the voice files that --data and --base name.
#include "tools/command.h"
#include "tools/voice_stages.h"

namespace {

int RunPho(std::span<const std::string> args, std::span<const std::string> bytes) {
  return zb::tools::RunVoiceStages(bytes, "pho", args, zb::tools::VoiceStage::kPhoLines);
}

}  // namespace

ZELBAR_COMMAND("pho", "[--data DIR] [--base NAME] TEXT", RunPho);
