// ZuvraTts, the program's own Portuguese text-to-speech engine: it loads the
// synthesizer library and the voice's five data files, runs the language
// stages on a text (normalisation, tokens, intonation, transcription,
// timing), writes the phoneme lines to the synthesizer one by one, draining
// its samples after each, and hands them to the WavPlayer in blocks of
// 16-bit mono sound at 16000 samples a second. One engine for the whole
// program, on the GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "tts/lists.h"

namespace zb::tts {

inline constexpr uint32_t kEngineSampleRate = 16000;
inline constexpr uint16_t kEngineBits = 16;
inline constexpr uint16_t kEngineChannels = 1;
// Samples asked of the synthesizer at a time.
inline constexpr size_t kReadBufferSamples = 16000;
// Data bytes a block can hold: one read at most.
inline constexpr size_t kPlayBlockDataSize = 2 * kReadBufferSamples;
// Gathered bytes are handed on before they reach this many.
inline constexpr size_t kBlockHandOverBytes = 16000;
// The last block of a text is never shorter.
inline constexpr size_t kMinimumLastBlock = 256;

// Loads the library, initialises the synthesizer with the database and
// loads the data files (Windows-style paths). An empty argument takes its
// default: "br4", "portug.nrl", "portug.exc", "portug.abr", "portug.pro",
// "portug.dfn". The database is looked up in the registry under
// HKEY_LOCAL_MACHINE "SOFTWARE\TCTS\Mbrola\databases\<database>\" first;
// without such a key the text is handed to the synthesizer as it stands.
// False when the engine cannot be used.
bool TtsStart(std::string_view database, std::string_view rules_file,
              std::string_view exceptions_file, std::string_view abbreviations_file,
              std::string_view prosody_file, std::string_view diphone_file);

// Every duration and every pitch is multiplied by these (1.0 at program
// start); they hold until the next call, across starts and finishes.
void TtsSetProsodyFactors(double durationFactor, double pitchFactor);
double TtsDurationFactor();
double TtsPitchFactor();

// Speaks a text: returns once all its sound has been made and handed on.
// The stages run a sentence at a time (see sentence_lines.h), so the first
// blocks play while later sentences are still to be read. A key that stops
// the player's sound, or TtsStop, ends the speech: nothing more is
// synthesised. False when the synthesizer reported an error on a line (the
// other lines are still spoken). A text of blanks and control characters
// only answers true and touches nothing. Before the engine has started,
// false.
bool TtsSpeak(std::string_view text);

// The synthesizer's part of TtsSpeak: writes ready-made phoneme lines and
// hands their sound on, with RAPIDINHO and CORTAFALA off meanwhile.
bool TtsSpeakLines(const PhoLineList& lines);

// Whether the engine's sound is still playing (serves messages; a waiting
// key stops the sound).
bool TtsBusy();
// Cuts off all queued sound, and a speech under way makes no more.
void TtsStop();
// Releases the tables, closes the synthesizer and frees the library.
void TtsFinish();

// Where finished blocks (WAV images) go: PlayWaveImage unless a sink is set,
// as a tool that writes the sound to a file does. An empty sink restores
// PlayWaveImage.
using TtsBlockSink = std::function<void(std::span<const uint8_t> wav_image)>;
void SetTtsBlockSink(TtsBlockSink sink);

// Entries of the tables loaded by the last start, for checks and tools.
struct TtsTableSizes {
  size_t rules = 0;
  size_t exceptions = 0;
  size_t abbreviations = 0;
  size_t durations = 0;  // of the prosody file
  size_t diphones = 0;
};
TtsTableSizes TtsLoadedTableSizes();

}  // namespace zb::tts
