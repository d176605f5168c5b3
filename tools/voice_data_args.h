// The options that name a voice's data files, shared by the commands that
// run the engine's stages: --data DIR (the folder) and --base NAME (the base
// name the extensions are added to).
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zb::tools {

struct VoiceDataArgs {
  std::filesystem::path folder;  // default: DataRoot()/qelmar/zuvratts
  std::string base = "portug";   // Windows-1252
  // The arguments that are not options, in order.
  std::vector<std::string> positional;

  // folder / (base + extension), e.g. File(".abr"); an existing file whose
  // name differs only in ASCII case is found too.
  std::filesystem::path File(std::string_view extension) const;
};

// Reads --data DIR, --data=DIR, --base NAME and --base=NAME anywhere among
// the arguments; "--" ends the options, so a text that looks like one can
// still be passed. Every other argument is positional. False, with a message
// in error, when an option lacks its value.
bool ParseVoiceDataArgs(std::span<const std::string> args, VoiceDataArgs& out, std::string& error);

}  // namespace zb::tools
