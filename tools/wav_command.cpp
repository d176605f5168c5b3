// zelbar wav FILE.wav TEXT: writes what the engine says for TEXT to a WAV
// file (16-bit mono, 16000 samples a second) instead of playing it. The
// engine starts as the program starts it, with the ZUVRATTS settings;
// --data DIR and --base NAME name other data files, --db DATABASE another
// voice database, --rate N and --pitch N the SERVFALA rate and pitch (0 and
// 0 as shipped). The sound goes to the file as it is made, under FILE.part
// until it is complete. FILE, DIR and a DATABASE named as a path of this
// system are taken byte for byte as given; one the engine cannot be given
// by its Windows name is refused.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/text.h"
#include "platform/system/paths.h"
#include "sound/wav_header.h"
#include "tools/command.h"
#include "tools/voice_data_args.h"
#include "tools/wav_file_writer.h"
#include "tts/engine.h"
#include "tts/engine_adapter.h"

namespace {

namespace fs = std::filesystem;

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "zelbar wav: %s\n", zb::Cp1252ToUtf8(message).c_str());
  return code;
}

struct WavArgs {
  std::optional<std::string> database, database_bytes;
  std::optional<int> rate, pitch;
  bool own_files = false;  // --data or --base given
  zb::tools::VoiceDataArgs data;
};

std::optional<int> Integer(const std::string& text) {
  try {
    size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// Takes --db, --rate and --pitch out of the arguments; the rest are the
// voice data options and the positional arguments.
bool ParseArgs(std::span<const std::string> args, std::span<const std::string> bytes, WavArgs& out,
               std::string& error) {
  std::vector<std::string> rest, rest_bytes;
  bool options_done = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_done || (arg != "--db" && arg != "--rate" && arg != "--pitch")) {
      if (arg == "--") options_done = true;
      if (!options_done && (arg.starts_with("--data") || arg.starts_with("--base"))) {
        out.own_files = true;
      }
      rest.push_back(arg);
      rest_bytes.push_back(bytes[i]);
      continue;
    }
    if (i + 1 >= args.size()) {
      error = "option " + arg + " needs a value";
      return false;
    }
    const std::string& value = args[++i];
    if (arg == "--db") {
      out.database = value;
      out.database_bytes = bytes[i];
      continue;
    }
    const auto number = Integer(value);
    if (!number) {
      error = "option " + arg + " needs a whole number, not '" + value + "'";
      return false;
    }
    (arg == "--rate" ? out.rate : out.pitch) = number;
  }
  return zb::tools::ParseVoiceDataArgs(rest, rest_bytes, out.data, error);
}

// The engine takes Windows-style paths: a file of this system by its
// drive's form. Nothing when no drive holds it, or when that form would
// name another file: a name that is not UTF-8, or holds a character the
// code page lacks, does not come back as it was.
std::optional<std::string> EnginePath(const fs::path& file) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(file, ec);
  if (ec) return std::nullopt;
  const std::string native = zb::platform::Utf8OfPath(absolute);
  if (zb::Cp1252ToUtf8(zb::Utf8ToCp1252(native)) != native) return std::nullopt;
  return zb::platform::WindowsPathOf(absolute);
}

int CannotName(const std::string& file_bytes) {
  return Fail(zb::Utf8ToCp1252(file_bytes) +
                  ": the engine cannot be given this name (no drive holds it, or it is not "
                  "UTF-8 text of the Windows code page)",
              1);
}

// A database named as a path of this system (with a "/", or a file in the
// current folder) rather than as the engine names one (a Windows path, a
// registry name).
bool IsSystemPath(const std::string& bytes) {
  std::error_code ec;
  return bytes.find('/') != std::string::npos ||
         fs::is_regular_file(zb::platform::PathFromUtf8(bytes), ec);
}

int RunWav(std::span<const std::string> args, std::span<const std::string> bytes) {
  WavArgs wav;
  std::string error;
  if (!ParseArgs(args, bytes, wav, error)) return Fail(error, 2);
  if (wav.data.positional.size() < 2) {
    std::fprintf(stderr,
                 "usage: zelbar wav [--data DIR] [--base NAME] [--db DATABASE] [--rate N] "
                 "[--pitch N] FILE.wav TEXT\n");
    return 2;
  }
  // The file's name byte for byte, as the user gave it.
  const fs::path output = zb::platform::PathFromUtf8(wav.data.positional_bytes[0]);
  // Several arguments are one text, as the shell split it.
  std::string text = wav.data.positional[1];
  for (size_t i = 2; i < wav.data.positional.size(); ++i) text += " " + wav.data.positional[i];

  zb::tts::ZuvraSettings settings = zb::tts::ReadZuvraSettings();
  if (wav.own_files) {
    std::string* files[] = {&settings.rules, &settings.exceptions, &settings.abbreviations,
                            &settings.prosody, &settings.diphones};
    const char* extensions[] = {".nrl", ".exc", ".abr", ".pro", ".dfn"};
    for (size_t i = 0; i < 5; ++i) {
      const fs::path file = wav.data.File(extensions[i]);
      const auto path = EnginePath(file);
      if (!path) return CannotName(zb::platform::Utf8OfPath(file));
      *files[i] = *path;
    }
  }
  if (wav.database) {
    settings.database = *wav.database;
    if (IsSystemPath(*wav.database_bytes)) {
      const auto path = EnginePath(zb::platform::PathFromUtf8(*wav.database_bytes));
      if (!path) return CannotName(*wav.database_bytes);
      settings.database = *path;
    }
  }

  if (!zb::tts::TtsStart(settings.database, settings.rules, settings.exceptions,
                         settings.abbreviations, settings.prosody, settings.diphones)) {
    zb::tts::TtsFinish();
    // The database as the user named it.
    const std::string database =
        wav.database_bytes ? zb::Utf8ToCp1252(*wav.database_bytes) : settings.database;
    return Fail("the engine cannot start with the database " + database + " and the files " +
                    settings.rules + ", " + settings.exceptions + ", " + settings.abbreviations +
                    ", " + settings.prosody + ", " + settings.diphones,
                1);
  }
  zb::tts::TtsSetProsodyFactors(zb::tts::DurationFactorForRate(wav.rate.value_or(0)),
                                zb::tts::PitchFactorForPitch(wav.pitch.value_or(0)));

  // The blocks go to the file as they come instead of being played, so
  // the memory used does not grow with the text.
  zb::tools::StreamedWavFile file(output, zb::tts::kEngineSampleRate, zb::tts::kEngineBits,
                                  zb::tts::kEngineChannels);
  bool clean = false;
  if (file.ok()) {
    zb::tts::SetTtsBlockSink([&file](std::span<const uint8_t> image) {
      file.Append(image.subspan(zb::kWaveHeaderSize));
    });
    clean = zb::tts::TtsSpeak(text);
    zb::tts::SetTtsBlockSink({});
  }
  zb::tts::TtsFinish();

  if (!file.Commit())
    return Fail("cannot write " + zb::Utf8ToCp1252(zb::platform::Utf8OfPath(output)), 1);
  if (!clean) {
    return Fail("the synthesizer reported an error on a line; the other lines were written", 1);
  }
  return 0;
}

}  // namespace

ZELBAR_COMMAND("wav",
               "[--data DIR] [--base NAME] [--db DATABASE] [--rate N] [--pitch N] FILE.wav TEXT",
               RunWav);
