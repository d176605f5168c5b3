/*
 * Splits a command's arguments into the voice options and the positional text, then builds voice
 * file paths from the folder and base name. args and bytes run in parallel, so bytes must have an
 * entry for each argument. Parsing resets out before it reads anything, and a failure leaves out
 * partly filled.
 */
#include "tools/voice_data_args.h"

#include "base/text.h"
#include "platform/system/folders.h"
#include "platform/system/paths.h"

namespace zb::tools {

std::filesystem::path VoiceDataArgs::File(std::string_view extension) const {
  // Voice files written on another system may differ in case.
  return platform::FindEntryIgnoringCase(folder, Cp1252ToUtf8(base + std::string(extension)));
}

bool ParseVoiceDataArgs(std::span<const std::string> args, std::span<const std::string> bytes,
                        VoiceDataArgs& out, std::string& error) {
  out = VoiceDataArgs{};
  out.folder = platform::DataRoot() / "qelmar" / "zuvratts";
  bool options_done = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_done) {
      out.positional.push_back(arg);
      out.positional_bytes.push_back(bytes[i]);
      continue;
    }
    if (arg == "--") {
      options_done = true;
      continue;
    }
    std::string value, value_bytes;
    bool is_data = false;
    if (arg == "--data" || arg == "--base") {
      if (i + 1 >= args.size()) {
        error = "option " + arg + " needs a value";
        return false;
      }
      is_data = arg == "--data";
      value = args[++i];
      value_bytes = bytes[i];
    } else if (arg.starts_with("--data=") || arg.starts_with("--base=")) {
      is_data = arg.starts_with("--data=");
      // Both prefixes are 7 characters long: "--base=teste" leaves "teste". The same cut fits
      // bytes, where the prefix is the same ASCII.
      value = arg.substr(7);
      value_bytes = bytes[i].substr(7);
    } else {
      out.positional.push_back(arg);
      out.positional_bytes.push_back(bytes[i]);
      continue;
    }
    // Catches "--data=" as well as an empty next argument. A value that looks like an option is
    // taken: "--base --data" sets the base to "--data".
    if (value.empty()) {
      error = std::string("option ") + (is_data ? "--data" : "--base") + " needs a value";
      return false;
    }
    if (is_data) {
      out.folder = platform::PathFromUtf8(value_bytes);
    } else {
      out.base = value;
    }
  }
  return true;
}

}  // namespace zb::tools
