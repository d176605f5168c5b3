// zelbar wav FILE.wav TEXT: writes what the engine says for TEXT to a WAV
// file (16-bit mono, 16000 samples a second) instead of playing it. The
// engine starts as the program starts it, with the ZUVRATTS settings;
// --data DIR and --base NAME name other data files, --db DATABASE another
// voice database, --rate N and --pitch N the SERVFALA rate and pitch (0 and
// 0 as shipped). The sound goes to the file as it is made, under FILE.part
// until it is complete.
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
  std::optional<std::string> database;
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
bool ParseArgs(std::span<const std::string> args, WavArgs& out, std::string& error) {
  std::vector<std::string> rest;
  bool options_done = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_done || (arg != "--db" && arg != "--rate" && arg != "--pitch")) {
      if (arg == "--") options_done = true;
      if (!options_done && (arg.starts_with("--data") || arg.starts_with("--base"))) {
        out.own_files = true;
      }
      rest.push_back(arg);
      continue;
    }
    if (i + 1 >= args.size()) {
      error = "option " + arg + " needs a value";
      return false;
    }
    const std::string& value = args[++i];
    if (arg == "--db") {
      out.database = value;
      continue;
    }
    const auto number = Integer(value);
    if (!number) {
      error = "option " + arg + " needs a whole number, not '" + value + "'";
      return false;
    }
    (arg == "--rate" ? out.rate : out.pitch) = number;
  }
  return zb::tools::ParseVoiceDataArgs(rest, out.data, error);
}

// The engine takes Windows-style paths: a file of this system by its
// drive's form.
std::optional<std::string> EnginePath(const fs::path& file) {
  std::error_code ec;
  return zb::platform::WindowsPathOf(fs::absolute(file, ec));
}

int RunWav(std::span<const std::string> args) {
  WavArgs wav;
  std::string error;
  if (!ParseArgs(args, wav, error)) return Fail(error, 2);
  if (wav.data.positional.size() < 2) {
    std::fprintf(stderr,
                 "usage: zelbar wav [--data DIR] [--base NAME] [--db DATABASE] [--rate N] "
                 "[--pitch N] FILE.wav TEXT\n");
    return 2;
  }
  const fs::path output(zb::Cp1252ToUtf8(wav.data.positional[0]));
  // Several arguments are one text, as the shell split it.
  std::string text = wav.data.positional[1];
  for (size_t i = 2; i < wav.data.positional.size(); ++i) text += " " + wav.data.positional[i];

  zb::tts::ZuvraSettings settings = zb::tts::ReadZuvraSettings();
  if (wav.own_files) {
    std::string* files[] = {&settings.rules, &settings.exceptions, &settings.abbreviations,
                            &settings.prosody, &settings.diphones};
    const char* extensions[] = {".nrl", ".exc", ".abr", ".pro", ".dfn"};
    for (size_t i = 0; i < 5; ++i) {
      const auto path = EnginePath(wav.data.File(extensions[i]));
      if (!path) return Fail("no drive holds " + wav.data.File(extensions[i]).string(), 2);
      *files[i] = *path;
    }
  }
  if (wav.database) settings.database = *wav.database;

  if (!zb::tts::TtsStart(settings.database, settings.rules, settings.exceptions,
                         settings.abbreviations, settings.prosody, settings.diphones)) {
    zb::tts::TtsFinish();
    return Fail("the engine cannot start with the database " + settings.database +
                    " and the files " + settings.rules + ", " + settings.exceptions + ", " +
                    settings.abbreviations + ", " + settings.prosody + ", " + settings.diphones,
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

  if (!file.Commit()) return Fail("cannot write " + wav.data.positional[0], 1);
  if (!clean) {
    return Fail("the synthesizer reported an error on a line; the other lines were written", 1);
  }
  return 0;
}

}  // namespace

ZELBAR_COMMAND("wav",
               "[--data DIR] [--base NAME] [--db DATABASE] [--rate N] [--pitch N] FILE.wav TEXT",
               RunWav);
