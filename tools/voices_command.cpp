// zelbar voices [TIPOSAPI]: prints the system's voices with the numbers that
// choose them in ZELBAR.INI (SERVFALA VOZ), one "number<TAB>name<TAB>language"
// line each, under a line naming the TIPOSAPI values they are for: first the
// voice objects of TIPOSAPI 5 and 54 (libespeak-ng's on Linux, SAPI 5's on
// Windows), then the engine modes' voices of every other TIPOSAPI but 3
// (speech-dispatcher's on Linux, SAPI 4's on Windows). With a TIPOSAPI, only
// the list it uses.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/numbers.h"
#include "platform/system/clock.h"
#include "speech/engine.h"
#include "system_voices/system_voices.h"
#include "tools/command.h"
#include "tools/system_voice_names.h"

namespace {

void PrintVoices(const std::vector<zb::SystemVoice>& voices) {
  for (const zb::SystemVoice& v : voices) {
    zb::tools::PrintLine(std::to_string(v.number) + "\t" + v.name + "\t" + v.language);
  }
}

int RunVoices(std::span<const std::string> args, std::span<const std::string>) {
  std::optional<zb::EngineRoute> only;
  if (args.size() > 1 || (args.size() == 1 && !zb::ReadInteger(args[0]).complete)) {
    std::fprintf(stderr, "usage: zelbar voices [TIPOSAPI]\n");
    return 2;
  }
  if (args.size() == 1) {
    only = zb::RouteForEngineType(zb::ReadInteger(args[0]).value);
    if (*only == zb::EngineRoute::kZuvraTts) {
      std::fprintf(stderr, "zelbar: TIPOSAPI 3 is the program's own voice, not a system voice\n");
      return 2;
    }
  }
  // A headless run, as the console runs it, starts no speech service.
  if (const char* video = std::getenv("ZELBAR_VIDEO");
      video && std::string_view(video) == "headless") {
    zb::platform::UseVirtualClock();
  }
  const zb::tools::SystemVoiceNames names = zb::tools::SystemVoiceNamesHere();
  bool listed = false;
  if (!only || *only != zb::EngineRoute::kSapi4) {
    zb::tools::PrintLine(std::string("TIPOSAPI 5 and 54 (") + names.objects + "):");
    if (const auto voices = zb::Sapi5Voices()) {
      PrintVoices(*voices);
      listed = true;
    } else {
      std::fprintf(stderr, "zelbar: %s cannot start; its voices are not listed\n", names.objects);
    }
  }
  if (!only || *only == zb::EngineRoute::kSapi4) {
    zb::tools::PrintLine(std::string("any other TIPOSAPI but 3 (") + names.modes + "):");
    if (const auto voices = zb::Sapi4Voices()) {
      PrintVoices(*voices);
      listed = true;
    } else {
      std::fprintf(stderr, "zelbar: %s cannot be reached; its voices are not listed\n",
                   names.modes);
    }
  }
  return listed ? 0 : 1;
}

}  // namespace

ZELBAR_COMMAND("voices", "[TIPOSAPI]", RunVoices);
