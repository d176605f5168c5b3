// The speech service's engine of EngineType 3: ZuvraTts behind the five
// SpeechEngine operations. Its settings (section ZUVRATTS of ZELBAR.INI) are
// read once when the program starts; every Speak, IsSpeaking and Silence
// posts the engine wake-up message (2980) to the console window so that the
// speech service's waits test again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "speech/engine.h"

namespace zb::tts {

// The database and the five data files, Windows-style paths.
struct ZuvraSettings {
  std::string database;
  std::string rules;          // .nrl
  std::string exceptions;     // .exc
  std::string abbreviations;  // .abr
  std::string prosody;        // .pro
  std::string diphones;       // .dfn
};

// Reads MBROLA_DB (default "br4"), DIR and BASE (default "portug") of
// section ZUVRATTS. Without DIR the folder is the default value of
// HKEY_LOCAL_MACHINE "SOFTWARE\TCTS\Mbrola\databases\BR4\" less its last
// three characters (the database file's name), else "\qelmar\zuvratts\";
// the folder gets a final backslash when it lacks one.
ZuvraSettings ReadZuvraSettings();

// The factors a SpeechEngine rate and pitch stand for: durations
// 0.8 - rate / 15, pitch (pitch + 11) / 11. A rate above 10 counts as 0, as
// the speech service counts it. The pitch is held between -4 (7/11: the
// lowest target of the shipped prosody, 76 % of 110 Hz, at 53 Hz, where the
// grains of a voice recorded at 110 Hz still overlap) and 11 (twice the
// voice's pitch).
inline constexpr int32_t kFastestRate = 10;
inline constexpr int32_t kLowestPitch = -4;
inline constexpr int32_t kHighestPitch = 11;
double DurationFactorForRate(int32_t rate);
double PitchFactorForPitch(int32_t pitch);

class ZuvraTtsAdapter : public SpeechEngineAdapter {
 public:
  explicit ZuvraTtsAdapter(ZuvraSettings settings) : settings_(std::move(settings)) {}

  // Voice and text are not used; the factors are set whatever the start
  // answers.
  bool Start(int32_t voice, int32_t rate, int32_t pitch, std::string_view text) override;
  // Waits for the speech to end (500 ms at a time), silences, finishes.
  void Finish() override;
  // Returns once the whole text has been synthesised and handed on.
  void Speak(std::string_view text) override;
  // A waiting key silences the engine and answers false; the key stays.
  bool IsSpeaking(int32_t flag) override;
  void Silence() override;

  const ZuvraSettings& settings() const { return settings_; }

 private:
  ZuvraSettings settings_;
};

// At program start, before any speech: reads the ZuvraSettings and installs
// the adapter as the engine of EngineType 3.
void ZuvraTtsInitialise();

}  // namespace zb::tts
