// The module's configuration file, the one speech-dispatcher names when it
// starts the module (zelbar.conf): lines "Name value", the value maybe in
// double quotes, "#" starting a comment. Unknown names are left alone, as
// speech-dispatcher's own options may stand in the same file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zb::speechd {

struct ModuleConfig {
  // ZelbarAudio "server" (the server's audio output when it offers it) or
  // "own" (always our own sound device, as ZELBAR_AUDIO also asks).
  bool own_audio = false;
  // ZelbarSoundIcons: the folder of the sound icons' files.
  std::string sound_icons = "/usr/share/sounds/sound-icons";
};

ModuleConfig ReadModuleConfig(std::string_view text);
// A file that cannot be read gives the defaults.
ModuleConfig ReadModuleConfigFile(const std::filesystem::path& file);

}  // namespace zb::speechd
