// The settings speech-dispatcher sends with SET, and what they mean for our
// voices: rate and pitch on speech-dispatcher's scales (-100 to 100, 0 the
// voice's own) become the engine's duration and pitch factors, the volume a
// gain, and the voice and language choose between the engine and the
// diphone voice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zb::speechd {

enum class PunctuationMode { kNone, kSome, kMost, kAll };
enum class CapitalMode { kNone, kSpell, kIcon };
enum class Voice { kEngine, kDiphone };

// The names LIST VOICES gives our two voices, and synthesis_voice takes.
inline constexpr std::string_view kEngineVoiceName = "zelbar";
inline constexpr std::string_view kDiphoneVoiceName = "zelbar-difone";
inline constexpr std::string_view kVoiceLanguage = "pt-BR";

struct VoiceSettings {
  int32_t rate = 0;
  int32_t pitch = 0;
  int32_t volume = 0;
  PunctuationMode punctuation = PunctuationMode::kNone;
  bool spelling = false;
  CapitalMode capitals = CapitalMode::kNone;
  Voice voice = Voice::kEngine;
  std::string language = "pt-br";
  bool operator==(const VoiceSettings&) const = default;
};

// Applies one name=value line of SET. Numbers are held to -100..100; a
// value that cannot be read, "NULL" for anything but the voice, and names
// this module does not use leave the settings as they are. synthesis_voice
// names one of our voices; NULL or another name gives the engine, our
// first voice, as speech-dispatcher expects a bogus name still to speak.
void ApplySetting(VoiceSettings& settings, std::string_view name, std::string_view value);

// The engine's duration factor for a rate: 0.8 (the engine's normal pace)
// at 0, three times as long at -100 and a third at 100, smoothly between.
double DurationFactorForRate(int32_t rate);
// The engine's pitch factor: 1 at 0, two thirds at -100, 1.5 at 100.
double PitchFactorForPitch(int32_t pitch);
// The gain for a volume: 1 at 0, silence at -100, twice as loud at 100.
double GainForVolume(int32_t volume);

}  // namespace zb::speechd
