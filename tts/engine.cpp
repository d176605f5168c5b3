#include "tts/engine.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console_link/console_link.h"
#include "platform/system/paths.h"
#include "platform/system/registry.h"
#include "sound/wav_header.h"
#include "sound/wav_player.h"
#include "tts/dictionaries.h"
#include "tts/mbrola_library.h"
#include "tts/normalise.h"
#include "tts/prosody.h"
#include "tts/registry_reader.h"
#include "tts/sentence_lines.h"
#include "tts/timing.h"
#include "tts/transcribe.h"

namespace zb::tts {
namespace {

static_assert(std::endian::native == std::endian::little,
              "samples are copied into the blocks as they lie in memory");

constexpr const char* kDatabaseKeys = "SOFTWARE\\TCTS\\Mbrola\\databases\\";
// The database of a registry key whose default value is empty.
constexpr const char* kEmptyKeyDatabase = "c:\\qelmar\\zuvratts\\br4";

struct Engine {
  double duration_factor = 1.0;
  double pitch_factor = 1.0;
  // Allocated once: the synthesizer's output, and the block being gathered
  // behind its WAV header.
  std::vector<int16_t> read_buffer = std::vector<int16_t>(kReadBufferSamples);
  std::vector<uint8_t> play_block = std::vector<uint8_t>(kWaveHeaderSize + kPlayBlockDataSize);
  size_t fill = 0;
  std::string line;  // the line being written, with its CR LF

  // init_MBR answered success since the library was loaded.
  bool synthesizer_ready = false;

  PronunciationData pronunciation;
  AbbreviationDictionary abbreviations;
  ProsodySettings prosody;
  PhonemeTiming timing;

  TtsBlockSink sink;
  // TtsStop calls so far: a speech that sees the count change stops.
  uint64_t stops = 0;
};

Engine& State() {
  static Engine engine;
  return engine;
}

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

// A data file's Windows-style path as a file of this system; nothing on an
// unmapped drive.
std::optional<std::filesystem::path> DataFile(std::string_view path) {
  return platform::ResolvePath(path);
}

// The registry's database for a name: the key's default value, a fixed
// path when that is empty, the name itself when there is no such value.
std::string FindDatabase(std::string database) {
  if (ReadRegistryString(platform::RegistryRoot::kLocalMachine,
                         std::string(kDatabaseKeys) + database + "\\", database) &&
      database.empty()) {
    database = kEmptyKeyDatabase;
  }
  return database;
}

void HandOver(Engine& e) {
  MakeWaveHeader(e.play_block, static_cast<uint32_t>(e.fill), kEngineSampleRate, kEngineBits,
                 kEngineChannels);
  const std::span<const uint8_t> image(e.play_block.data(), kWaveHeaderSize + e.fill);
  if (e.sink) {
    e.sink(image);
  } else {
    PlayWaveImage(image);
  }
  e.fill = 0;
}

// One read of the synthesizer, in bytes. An exception from the library goes
// no further: it ends the line's reading, and an error it left is cleared
// and makes the answer false.
size_t Read(Engine& e, const MbrolaCalls& mbr, bool& answer) {
  int samples = 0;
  try {
    samples = mbr.read(e.read_buffer.data(), static_cast<int>(kReadBufferSamples));
  } catch (...) {
    samples = 0;
    if (mbr.last_error() != 0) {
      mbr.reset();
      answer = false;
    }
  }
  // A library that answers more than it was allowed is held to the buffer.
  return 2 * static_cast<size_t>(std::clamp(samples, 0, static_cast<int>(kReadBufferSamples)));
}

// Remembers RAPIDINHO and CORTAFALA, switches both off and gives them back
// at the end: they do not apply to the engine's blocks.
class PlayerFlagsOff {
 public:
  PlayerFlagsOff() : rapidinho_(Rapidinho()), cortafala_(Cortafala()) {
    SetRapidinho(false);
    SetCortafala(false);
  }
  ~PlayerFlagsOff() {
    SetRapidinho(rapidinho_);
    SetCortafala(cortafala_);
  }
  PlayerFlagsOff(const PlayerFlagsOff&) = delete;
  PlayerFlagsOff& operator=(const PlayerFlagsOff&) = delete;

 private:
  bool rapidinho_;
  bool cortafala_;
};

// One speech: the phoneme lines written to the synthesizer, drained after
// each, their sound gathered into blocks and handed on. A key (when the
// sound is played) or TtsStop ends it: nothing more is synthesised.
class Speaking {
 public:
  explicit Speaking(Engine& e) : e_(e), mbr_(Mbrola()), stops_(e.stops) {
    mbr_.reset();
    e_.fill = 0;
  }

  // Writes lines after those before; `final`: these end the speech (the
  // last one is written even when empty, and flushed).
  void Write(const PhoLineList& lines, bool final) {
    Check(true);
    for (size_t i = 0; i < lines.size() && !stopped_; ++i) {
      const bool last = final && i + 1 == lines.size();
      // A word's end line says nothing, except as the last line, which is
      // still written (as a bare line end) before the flush.
      if (lines[i].empty() && !last) continue;
      e_.line.assign(lines[i]);
      e_.line += "\r\n";
      mbr_.write(e_.line.c_str());
      if (mbr_.last_error() != 0) {
        mbr_.reset();
        answer_ = false;
      }
      if (last) mbr_.flush();
      // Drained after every line, so the first blocks play while later
      // lines are still to come.
      // What was gathered goes first when it and the read together reach
      // the hand-over size; a read is at most one read buffer, so the block
      // never overflows.
      for (size_t k = Read(e_, mbr_, answer_); k > 0; k = Read(e_, mbr_, answer_)) {
        if (e_.fill + k >= kBlockHandOverBytes) {
          HandOver(e_);
          // A key is seen while the player waits for room.
          Check(true);
          if (stopped_) break;
        }
        std::memcpy(e_.play_block.data() + kWaveHeaderSize + e_.fill, e_.read_buffer.data(), k);
        e_.fill += k;
      }
      Check(false);
    }
  }

  // Hands on what is left; the answer: no synthesizer error.
  bool Finish() {
    if (stopped_) {
      // What the synthesizer still holds is not wanted.
      mbr_.reset();
      e_.fill = 0;
      return answer_;
    }
    if (e_.fill > 0) {
      if (e_.fill < kMinimumLastBlock) {
        std::fill(e_.play_block.begin() + static_cast<std::ptrdiff_t>(kWaveHeaderSize + e_.fill),
                  e_.play_block.begin() +
                      static_cast<std::ptrdiff_t>(kWaveHeaderSize + kMinimumLastBlock),
                  0);
        e_.fill = kMinimumLastBlock;
      }
      HandOver(e_);
    }
    return answer_;
  }

  bool Stopped() const { return stopped_; }

 private:
  // Stops on a TtsStop since the start, and with `key` on a key that stops
  // the sound (the key test serves messages, so it is made only where a
  // key can have come: at a hand-over and between sentences).
  void Check(bool key) {
    if (!stopped_ && (e_.stops != stops_ || (key && KeyStopsSound()))) {
      stopped_ = true;
      StopWave();
    }
  }
  bool KeyStopsSound() const { return !e_.sink && KeyStopsPlayback() && Console().KeyWaiting(); }

  const PlayerFlagsOff flags_off_;
  Engine& e_;
  const MbrolaCalls& mbr_;
  const uint64_t stops_;
  bool answer_ = true;
  bool stopped_ = false;
};

}  // namespace

bool TtsStart(std::string_view database_name, std::string_view rules_file,
              std::string_view exceptions_file, std::string_view abbreviations_file,
              std::string_view prosody_file, std::string_view diphone_file) {
  Engine& e = State();
  e.synthesizer_ready = false;
  if (!LoadMbrolaLibrary()) return false;

  auto or_default = [](std::string_view value, const char* fallback) {
    return value.empty() ? std::string(fallback) : std::string(value);
  };
  const std::string database = FindDatabase(or_default(database_name, "br4"));
  const std::string rules = or_default(rules_file, "portug.nrl");
  const std::string exceptions = or_default(exceptions_file, "portug.exc");
  const std::string abbreviations = or_default(abbreviations_file, "portug.abr");
  const std::string prosody = or_default(prosody_file, "portug.pro");
  const std::string diphones = or_default(diphone_file, "portug.dfn");

  const MbrolaCalls& mbr = Mbrola();
  int init = -1;
  try {
    init = mbr.init(database.c_str());
  } catch (...) {
    init = -1;  // a library that throws has not started
  }
  if (init < 0) {
    UnloadMbrolaLibrary();
    return false;
  }
  e.synthesizer_ready = true;
  try {
    mbr.set_no_error(1);
  } catch (...) {
    // Only a quieter way of reporting missing diphones is lost.
  }

  // Tables of an earlier start are dropped.
  e.pronunciation.ReleaseRuleTable();
  e.timing.ReleaseDiphoneList();

  const auto rules_path = DataFile(rules);
  const auto exceptions_path = DataFile(exceptions);
  if (!rules_path || !exceptions_path ||
      !e.pronunciation.LoadPronunciationData(*rules_path, *exceptions_path)) {
    return false;
  }
  const auto abbreviations_path = DataFile(abbreviations);
  if (!abbreviations_path || !e.abbreviations.LoadAbbreviations(*abbreviations_path)) return false;
  const auto prosody_path = DataFile(prosody);
  if (!prosody_path || !e.prosody.LoadProsody(*prosody_path)) return false;
  const auto diphones_path = DataFile(diphones);
  if (!diphones_path || !e.timing.LoadDiphoneList(*diphones_path)) return false;
  return true;
}

void TtsSetProsodyFactors(double durationFactor, double pitchFactor) {
  State().duration_factor = durationFactor;
  State().pitch_factor = pitchFactor;
}

double TtsDurationFactor() {
  return State().duration_factor;
}

double TtsPitchFactor() {
  return State().pitch_factor;
}

bool TtsSpeak(std::string_view text) {
  if (IsBlank(text)) return true;
  Engine& e = State();
  if (!e.synthesizer_ready) return false;
  try {
    // The stages run a sentence at a time; each sentence's lines are
    // written before the next is read, and the lines of all of them are
    // those of the whole text.
    SentenceLines sentences(text, {e.abbreviations, e.prosody, e.pronunciation, e.timing,
                                   e.duration_factor, e.pitch_factor});
    Speaking speaking(e);
    while (!speaking.Stopped()) {
      const auto lines = sentences.Next();
      if (!lines) break;
      speaking.Write(*lines, sentences.Done());
    }
    return speaking.Finish();
  } catch (...) {
    // Out of memory in a stage, or the library failed in a way it should
    // not: the speech ends here.
    e.fill = 0;
    return false;
  }
}

bool TtsSpeakLines(const PhoLineList& lines) {
  Engine& e = State();
  if (!e.synthesizer_ready) return false;
  try {
    Speaking speaking(e);
    speaking.Write(lines, true);
    return speaking.Finish();
  } catch (...) {
    // The library failed in a way it should not; the speech ends here.
    e.fill = 0;
    return false;
  }
}

bool TtsBusy() {
  return WavePlaying();
}

void TtsStop() {
  ++State().stops;
  StopWave();
}

void TtsFinish() {
  Engine& e = State();
  e.pronunciation.ReleaseRuleTable();
  e.timing.ReleaseDiphoneList();
  if (MbrolaLibraryLoaded()) {
    try {
      Mbrola().close();
    } catch (...) {
      // Closing is the end of the library's use either way.
    }
  }
  e.synthesizer_ready = false;
  UnloadMbrolaLibrary();
}

void SetTtsBlockSink(TtsBlockSink sink) {
  State().sink = std::move(sink);
}

TtsTableSizes TtsLoadedTableSizes() {
  const Engine& e = State();
  return {e.pronunciation.rules().size(), e.pronunciation.exceptions().size(),
          e.abbreviations.size(), e.prosody.durations().size(), e.timing.diphone_count()};
}

}  // namespace zb::tts
