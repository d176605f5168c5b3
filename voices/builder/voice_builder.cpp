// The voice builder: renders the voices of our two synthesizers from
// espeak-ng's pt-BR voice at build time, one subcommand per voice.
//
//   voice_builder diphone --work DIR --letters DIR --diphones DIR
//                 --inventory NAME:WPM [--inventory NAME:WPM ...] [--words-wpm WPM]
//   voice_builder engine DATABASE DIPHONE_LIST WORK_FOLDER

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "voices/builder/diphone_voice.h"
#include "voices/builder/engine_voice.h"

namespace zb::voices {
namespace {

constexpr const char* kUsage =
    "usage: voice_builder diphone --work DIR --letters DIR --diphones DIR "
    "--inventory NAME:WPM ... [--words-wpm WPM]\n"
    "       voice_builder engine DATABASE DIPHONE_LIST WORK_FOLDER\n";

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<DiphoneVoiceOptions> ParseDiphoneOptions(const std::vector<std::string>& args) {
  DiphoneVoiceOptions o;
  if (args.size() % 2 != 0) return std::nullopt;
  for (size_t i = 0; i < args.size(); i += 2) {
    const std::string& key = args[i];
    const std::string& value = args[i + 1];
    if (key == "--work") {
      o.work = value;
    } else if (key == "--letters") {
      o.letters = value;
    } else if (key == "--diphones") {
      o.diphones = value;
    } else if (key == "--words-wpm") {
      const auto wpm = ParseInt(value);
      if (!wpm) return std::nullopt;
      o.words_wpm = *wpm;
    } else if (key == "--inventory") {
      const auto colon = value.find(':');
      const auto wpm = colon == std::string::npos
                           ? std::nullopt
                           : ParseInt(std::string_view(value).substr(colon + 1));
      if (!wpm) return std::nullopt;
      o.inventories.emplace_back(value.substr(0, colon), *wpm);
    } else {
      return std::nullopt;
    }
  }
  if (o.work.empty() || o.letters.empty() || o.diphones.empty()) return std::nullopt;
  return o;
}

std::optional<EngineVoiceOptions> ParseEngineOptions(const std::vector<std::string>& args) {
  if (args.size() != 3) return std::nullopt;
  return EngineVoiceOptions{args[0], args[1], args[2]};
}

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// The exit code: 0 when the voice was rendered, 1 when rendering failed, 2
// for arguments that cannot be read.
int Run(const std::vector<std::string>& args) {
  if (args.empty()) return Usage();
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  Status done = Ok();
  if (args[0] == "diphone") {
    const auto options = ParseDiphoneOptions(rest);
    if (!options) return Usage();
    done = RenderDiphoneVoice(*options);
  } else if (args[0] == "engine") {
    const auto options = ParseEngineOptions(rest);
    if (!options) return Usage();
    done = RenderEngineVoice(*options);
  } else {
    return Usage();
  }
  if (!done) {
    std::fprintf(stderr, "voice_builder %s: %s\n", args[0].c_str(), done.error().c_str());
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace zb::voices

int main(int argc, char** argv) {
  return zb::voices::Run(std::vector<std::string>(argv + 1, argv + argc));
}
