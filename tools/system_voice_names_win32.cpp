/*
 * Labels the two voice lists on Windows builds: voice objects first, engine modes second.
 */
#include "tools/system_voice_names.h"

namespace zb::tools {

SystemVoiceNames SystemVoiceNamesHere() {
  return {"SAPI 5", "SAPI 4"};
}

}  // namespace zb::tools
