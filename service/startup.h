// The speech service's start: the one-time initialisation of the speech
// components, and SpeechStartup, which fixes the speaking rate, applies the
// rate's settings (SINTETIZADOR, keys ending in the rate digit), starts the
// diphone synthesizer (a failure ends the program with a message), learns
// the recorded sounds' folders and, when TRADUTOR/SAPI asks for it, starts
// the engine that SERVFALA/TIPOSAPI selects.
#pragma once

#include <cstdint>
#include <string_view>

namespace zb {

// The speech components' one-time initialisation, in their order: the
// espeak-ng voices' adapters (EngineType 5 and 54), the WavPlayer, the
// speech-dispatcher adapter (the other EngineTypes), the program's own
// engine (its settings read and its route installed), the engine
// dispatcher (EngineType 4), the diphone synthesizer's start-up values, and
// last the speech service. The rule translator and the number reader need
// nothing. Runs after the console's initialisation.
void SpeechComponentsInitialise();

// The speech service's own initialisation: the waits' flags (engine
// pending on, EngineType 4), the pauses' defaults, the click samples (from
// the not yet seeded random generator) and StartDirectory. COM, which the
// desktop's speech interfaces need, has no counterpart here.
void SpeechServiceInitialise();

// A flag of the settings: true unless empty or starting with N or n, so
// "S", "sim", "1" and "x" are true. (Numbers are read with LenientInteger
// and StrictInteger, base/numbers.h.)
bool SettingFlag(std::string_view text);

// Rate 1..5; rate below 1 means TRADUTOR/VELOCIDADE. Does not return when
// the diphone synthesizer cannot start: "Erro de inicialização: " and the
// code, "Banco de dados de voz: " and the voice name are written, Enter is
// awaited and the console ends the program. word_folder holds the recorded
// word sounds whose names do not start with "_".
void SpeechStartup(int32_t rate, std::string_view word_folder);

// SpeechStartup's last step: the engine off, then, when TRADUTOR/SAPI asks
// for it, the engine SERVFALA selects started with its VOZ, VELOCIDADE
// (above 10 gives 0 but for type 4), TOM and TIPOSAPI. True when it runs.
bool StartEngineFromSettings();

// Reads the rate's SINTETIZADOR settings and hands them over: the voice
// name at once, then CORTEFON, SOBRAFON and INTERPAL to the synthesizer and
// CORTAFALA and RAPIDINHO to the WavPlayer together; missing keys give 0,
// empty or off, the pauses 250, 150 and 200 ms.
void ApplyRateSettings(int32_t rate);

// The speaking rate SpeechStartup fixed (0 before).
int32_t SpeechRate();

// The speech service's punctuation pauses, in milliseconds.
struct PunctuationPauses {
  int32_t full_stop = 250;  // "." before a blank
  int32_t comma = 150;      // "," or "-" before a blank
  int32_t colon = 200;      // ":", ";", "(" and ")"
  bool operator==(const PunctuationPauses&) const = default;
};
const PunctuationPauses& SpeechPauses();

}  // namespace zb
