/*
 * Keeps one process-wide record of the engine and stop flags and decides from it whether sound is
 * still going on. A wait loops through SpeechBusy, which looks for a key first, so the same check
 * that ends the wait also runs StopSpeech.
 */
#include "speech/waits.h"

#include "console_link/console_link.h"
#include "platform/system/messages.h"
#include "sound/wav_player.h"
#include "speech/engine.h"

namespace zb {
namespace {

struct ServiceState {
  bool engine_active = false;
  int32_t engine_type = 4;
  bool engine_pending = true;
  bool stop_requested = false;
};

ServiceState& State() {
  static ServiceState state;
  return state;
}

}  // namespace

void SpeechWaitsInitialise() {
  State() = ServiceState{};
}

void SetEngineActive(bool on) {
  State().engine_active = on;
}
bool EngineActive() {
  return State().engine_active;
}
void SetServiceEngineType(int32_t engine_type) {
  State().engine_type = engine_type;
}
int32_t ServiceEngineType() {
  return State().engine_type;
}
void SetEnginePending(bool on) {
  State().engine_pending = on;
}
bool EnginePending() {
  return State().engine_pending;
}
void SetStopRequested(bool on) {
  State().stop_requested = on;
}
bool StopRequested() {
  return State().stop_requested;
}

bool SpeechBusy() {
  if (Console().KeyWaiting()) {
    StopSpeech();
    return false;
  }
  // The device is asked first, so the engine is not questioned while wave-out sound plays.
  if (State().engine_active) return WavePlaying() || SpeechEngineIsSpeaking(0);
  return WavePlaying();
}

void WaitWhileSpeechBusy() {
  while (SpeechBusy()) WaitForWindowMessage();
}

void WaitPendingSpeech() {
  // After the first wait the flag is off, and further calls return at once until
  // SetEnginePending(true).
  if (!State().engine_pending) return;
  WaitWhileSpeechBusy();
  State().engine_pending = false;
}

void StopSpeech() {
  StopWave();
  ServiceState& s = State();
  // Stays set until SetStopRequested(false) or SpeechWaitsInitialise clears it.
  s.stop_requested = true;
  // The program's own engine (type 3) is silenced even when it answers that
  // it is not speaking.
  if (s.engine_active && (SpeechEngineIsSpeaking(0) || s.engine_type == 3)) SpeechEngineSilence();
  platform::Post(Console().Window(), kStopSpeechMessage, 0, 0);
}

}  // namespace zb
