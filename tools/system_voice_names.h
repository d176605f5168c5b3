// What the system's voices of `zelbar voices` are called on this system.
#pragma once

namespace zb::tools {

struct SystemVoiceNames {
  const char* objects;  // the voices of TIPOSAPI 5 and 54
  const char* modes;    // the voices of every other TIPOSAPI but 3
};

SystemVoiceNames SystemVoiceNamesHere();

}  // namespace zb::tools
