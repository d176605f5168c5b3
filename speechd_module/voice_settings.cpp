/*
 * Takes the settings speech-dispatcher sends as pairs of name and value into a VoiceSettings, and
 * turns its -100 to 100 scales into factors for duration, pitch and gain. Unknown names and
 * unreadable values change nothing, so the setting before them stays in force.
 */
#include "speechd_module/voice_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zb::speechd {
namespace {

constexpr double kEngineNormalDuration = 0.8;  // the engine's factor at its rate 0
constexpr double kRateSpan = 3.0;              // slowest and fastest: 3 times either way
constexpr double kPitchSpan = 1.5;

// The whole text must be a number: "12x" is refused and out keeps its value, while "250" becomes
// 100. Clamping in 64 bits comes before the narrowing.
bool ReadNumber(std::string_view text, int32_t& out) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  out = static_cast<int32_t>(std::clamp<int64_t>(value, -100, 100));
  return true;
}

}  // namespace

void ApplySetting(VoiceSettings& s, std::string_view name, std::string_view value) {
  // Handled before the "NULL" check, so "NULL" as a voice name selects the engine's voice instead
  // of being ignored.
  if (name == "synthesis_voice") {
    s.voice = value == kDiphoneVoiceName ? Voice::kDiphone : Voice::kEngine;
    return;
  }
  if (value == "NULL") return;
  if (name == "rate") {
    ReadNumber(value, s.rate);
  } else if (name == "pitch") {
    ReadNumber(value, s.pitch);
  } else if (name == "volume") {
    ReadNumber(value, s.volume);
  } else if (name == "punctuation_mode") {
    if (value == "none") s.punctuation = PunctuationMode::kNone;
    if (value == "some") s.punctuation = PunctuationMode::kSome;
    if (value == "most") s.punctuation = PunctuationMode::kMost;
    if (value == "all") s.punctuation = PunctuationMode::kAll;
  } else if (name == "spelling_mode") {
    if (value == "on") s.spelling = true;
    if (value == "off") s.spelling = false;
  } else if (name == "cap_let_recogn") {
    if (value == "none") s.capitals = CapitalMode::kNone;
    if (value == "spell") s.capitals = CapitalMode::kSpell;
    if (value == "icon") s.capitals = CapitalMode::kIcon;
  } else if (name == "language") {
    s.language = std::string(value);
  }
}

double DurationFactorForRate(int32_t rate) {
  return kEngineNormalDuration * std::pow(kRateSpan, -std::clamp(rate, -100, 100) / 100.0);
}

// Equal steps multiply equally: 100 gives 1.5, -100 about 0.67.
double PitchFactorForPitch(int32_t pitch) {
  return std::pow(kPitchSpan, std::clamp(pitch, -100, 100) / 100.0);
}

double GainForVolume(int32_t volume) {
  volume = std::clamp(volume, -100, 100);
  // -100 is silence, -50 gives 0.5, 0 leaves the sound as it is and 100 doubles it.
  return volume < 0 ? (100 + volume) / 100.0 : 1.0 + volume / 100.0;
}

}  // namespace zb::speechd
