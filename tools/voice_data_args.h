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
  std::filesystem::path folder;  // default: DataRoot()/qelmar/zuvratts; as given
  std::string base = "portug";   // Windows-1252
  // The arguments that are not options, in order.
  std::vector<std::string> positional;
  // The same as they were given, byte for byte: a file name among them.
  std::vector<std::string> positional_bytes;

  // folder / (base + extension), e.g. File(".abr"); an existing file whose
  // name differs only in ASCII case is found too.
  std::filesystem::path File(std::string_view extension) const;
};

// Reads --data DIR, --data=DIR, --base NAME and --base=NAME anywhere among
// the arguments; "--" ends the options, so a text that looks like one can
// still be passed. Every other argument is positional. bytes are the same
// arguments as given (the folder's name is taken from them, byte for byte).
// False, with a message in error, when an option lacks its value.
bool ParseVoiceDataArgs(std::span<const std::string> args, std::span<const std::string> bytes,
                        VoiceDataArgs& out, std::string& error);

}  // namespace zb::tools
