/*
 * Labels the two voice lists on POSIX builds: voice objects first, engine modes second.
 */
#include "tools/system_voice_names.h"

namespace zb::tools {

SystemVoiceNames SystemVoiceNamesHere() {
  return {"espeak-ng", "speech-dispatcher"};
}

}  // namespace zb::tools
