/*
 * Reads the module's options line by line into a ModuleConfig that starts with the defaults, so a
 * missing or unusable line changes nothing and a later valid line replaces an earlier one.
 */
#include "speechd_module/module_config.h"

#include <fstream>
#include <sstream>

#include "base/text.h"

namespace zb::speechd {

ModuleConfig ReadModuleConfig(std::string_view text) {
  ModuleConfig config;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    // The comment is cut before quotes are looked at, so a "#" inside a quoted value ends it too.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    const std::string trimmed = Trim(line);
    const size_t blank = trimmed.find_first_of(" \t");
    if (blank == std::string::npos) continue;
    const std::string name = trimmed.substr(0, blank);
    std::string value = Trim(trimmed.substr(blank));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    if (EqualsIgnoreAsciiCase(name, "ZelbarAudio")) {
      // A value other than these two keeps the setting as it was.
      if (EqualsIgnoreAsciiCase(value, "own")) config.own_audio = true;
      if (EqualsIgnoreAsciiCase(value, "server")) config.own_audio = false;
    } else if (EqualsIgnoreAsciiCase(name, "ZelbarSoundIcons") && !value.empty()) {
      config.sound_icons = value;
    }
  }
  return config;
}

ModuleConfig ReadModuleConfigFile(const std::filesystem::path& file) {
  // A file that cannot be opened yields empty text.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return ReadModuleConfig(text.str());
}

}  // namespace zb::speechd
