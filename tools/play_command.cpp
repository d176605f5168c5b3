// zelbar play FILE.wav: plays a WAV file through the WavPlayer; a key stops
// it. FILE is a path on this system, taken byte for byte, or a Windows-style
// one ("c:\som\x.wav").
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "base/text.h"
#include "console/console.h"
#include "platform/audio/wave_out.h"
#include "platform/system/paths.h"
#include "platform/window/headless_backend.h"
#include "sound/wav_format.h"
#include "sound/wav_player.h"
#include "tools/command.h"

namespace {

// The player takes Windows-style paths: a file named as it lies on this
// system (bytes, as given) is given by its drive's form; other names are
// the player's own (argument, in Windows-1252). Nothing when that form
// would name another file: a name that is not UTF-8, or holds a character
// the code page lacks, does not come back as it was.
std::optional<std::string> PlayerPath(const std::string& argument, const std::string& bytes) {
  std::error_code ec;
  const std::filesystem::path native = zb::platform::PathFromUtf8(bytes);
  if (!std::filesystem::is_regular_file(native, ec)) return argument;
  const std::filesystem::path absolute = std::filesystem::absolute(native, ec);
  const std::string name = zb::platform::Utf8OfPath(absolute);
  if (zb::Cp1252ToUtf8(zb::Utf8ToCp1252(name)) != name) return std::nullopt;
  if (auto windows = zb::platform::WindowsPathOf(absolute)) return *windows;
  return argument;
}

int RunPlay(std::span<const std::string> args, std::span<const std::string> bytes) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: zelbar play FILE.wav\n");
    return 2;
  }
  // Standard output holds only results: the console text goes to standard error.
  zb::platform::headless::MirrorToStandardError();
  zb::ConsoleInitialise();
  zb::WavPlayerInitialise();
  const auto path = PlayerPath(args[0], bytes[0]);
  if (!path) {
    std::fprintf(stderr,
                 "zelbar: %s: the player cannot be given this name (it is not UTF-8 text of the "
                 "Windows code page)\n",
                 zb::Cp1252ToUtf8(args[0]).c_str());
    return 1;
  }
  const int result = zb::PlayWaveFile(*path);
  if (result == -1) {
    std::fprintf(stderr, "zelbar: %s is missing, unreadable or not a WAV file\n",
                 zb::Cp1252ToUtf8(args[0]).c_str());
    return 1;
  }
  if (result == zb::platform::kWaveBadFormat) {
    // Say which format: the device's code alone does not tell the user.
    const auto format = zb::WaveFileFormatOf(*path);
    std::fprintf(stderr, "zelbar: %s: its samples (%s) cannot be played\n",
                 zb::Cp1252ToUtf8(args[0]).c_str(),
                 format ? zb::DescribeWaveFileFormat(*format).c_str() : "an unknown format");
    return 1;
  }
  if (result != 0) {
    std::fprintf(stderr, "zelbar: the sound device refused %s (code %d)\n",
                 zb::Cp1252ToUtf8(args[0]).c_str(), result);
    return 1;
  }
  return 0;
}

}  // namespace

ZELBAR_COMMAND("play", "FILE.wav", RunPlay);
