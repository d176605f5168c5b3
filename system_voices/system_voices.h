// The system's voices in the engine dispatcher's table, and their lists as
// the settings number them (SERVFALA VOZ), for `zelbar voices`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zb {

// Installs the adapters of EngineType 5 and 54 (the system's voice
// objects: libespeak-ng on Linux, the operating system's on Windows).
void InstallSapi5Engines();
// Installs the adapter of every other EngineType but 3 (the system's engine
// modes: speech-dispatcher on Linux, none on Windows).
void InstallSapi4Engine();

struct SystemVoice {
  int32_t number = 0;    // the VOZ that chooses it, from 1
  std::string name;      // Windows-1252
  std::string language;  // as the voice's maker gives it
};

// The voices of EngineType 5 and 54, in the order the adapters number
// them; nothing when the voice objects cannot start.
std::optional<std::vector<SystemVoice>> Sapi5Voices();
// The voices of the other EngineTypes; nothing when the engine modes
// cannot be reached.
std::optional<std::vector<SystemVoice>> Sapi4Voices();

}  // namespace zb
