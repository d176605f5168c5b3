#include "tts/engine_adapter.h"

#include <algorithm>
#include <memory>

#include "console_link/console_link.h"
#include "platform/system/messages.h"
#include "platform/system/registry.h"
#include "speech/settings.h"
#include "tts/engine.h"
#include "tts/registry_reader.h"

namespace zb::tts {
namespace {

constexpr const char* kSection = "ZUVRATTS";
constexpr const char* kDefaultDatabaseKey = "SOFTWARE\\TCTS\\Mbrola\\databases\\BR4\\";
// The database path's last characters that are not the folder: "br4".
constexpr size_t kDatabaseNameLength = 3;

void PostWake() {
  platform::Post(Console().Window(), kEngineWakeMessage, 0, 0);
}

}  // namespace

ZuvraSettings ReadZuvraSettings() {
  std::string database = ReadSetting(kSection, "MBROLA_DB");
  std::string folder = ReadSetting(kSection, "DIR");
  std::string base = ReadSetting(kSection, "BASE");
  if (database.empty()) database = "br4";
  if (folder.empty()) {
    if (ReadRegistryString(platform::RegistryRoot::kLocalMachine, kDefaultDatabaseKey, folder)) {
      // Cuts the file name by its length: "c:\qelmar\zuvratts\br4" leaves "c:\qelmar\zuvratts\". A
      // value of three characters or fewer leaves nothing, which becomes a single backslash
      // further down.
      folder.resize(folder.size() > kDatabaseNameLength ? folder.size() - kDatabaseNameLength : 0);
    } else {
      folder = "\\qelmar\\zuvratts\\";
    }
  }
  if (base.empty()) base = "portug";
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  const std::string stem = folder + base;
  return {database, stem + ".nrl", stem + ".exc", stem + ".abr", stem + ".pro", stem + ".dfn"};
}

double DurationFactorForRate(int32_t rate) {
  // Above 10 the formula reaches 0 (at 12) and below: every phoneme would
  // last nothing. The speech service counts such a rate as 0; so does this.
  if (rate > kFastestRate) rate = 0;
  return 0.8 - static_cast<double>(rate) / 15.0;
}

double PitchFactorForPitch(int32_t pitch) {
  // Held within what the voice can say: at -11 and below every target would
  // be 0 Hz, which the synthesizer refuses, and just above it a drone far
  // below the voice's range.
  pitch = std::clamp(pitch, kLowestPitch, kHighestPitch);
  return (static_cast<double>(pitch) + 11.0) / 11.0;
}

bool ZuvraTtsAdapter::Start(int32_t, int32_t rate, int32_t pitch, std::string_view) {
  const ZuvraSettings& s = settings_;
  const bool ready =
      TtsStart(s.database, s.rules, s.exceptions, s.abbreviations, s.prosody, s.diphones);
  TtsSetProsodyFactors(DurationFactorForRate(rate), PitchFactorForPitch(pitch));
  return ready;
}

void ZuvraTtsAdapter::Finish() {
  while (IsSpeaking(0)) Console().Delay(500);
  Silence();
  TtsFinish();
}

void ZuvraTtsAdapter::Speak(std::string_view text) {
  TtsSpeak(text);  // an error on a line has already been spoken past
  PostWake();
}

bool ZuvraTtsAdapter::IsSpeaking(int32_t) {
  bool busy = TtsBusy();
  if (Console().KeyWaiting()) {
    Silence();
    busy = false;
  }
  PostWake();
  return busy;
}

void ZuvraTtsAdapter::Silence() {
  TtsStop();
  PostWake();
}

void ZuvraTtsInitialise() {
  InstallSpeechEngine(EngineRoute::kZuvraTts,
                      std::make_unique<ZuvraTtsAdapter>(ReadZuvraSettings()));
}

}  // namespace zb::tts
