// The waits and the stop every sound-producing part of the speech service
// uses, and the service state they read. A wait blocks until the next window
// message and tests again, so the console stays responsive; a key waiting on
// the console ends every wait and stops all sound, and stays waiting.
#pragma once

#include <cstdint>

namespace zb {

// engine active off, service EngineType 4, engine pending on, stop
// requested off.
void SpeechWaitsInitialise();

// Whether sound is still going on: the wave-out device's, and an active
// engine's. A waiting key stops everything and answers false.
bool SpeechBusy();
// Waits while SpeechBusy answers true.
void WaitWhileSpeechBusy();
// Once per text handed to the engine: waits until it has been heard.
void WaitPendingSpeech();
// Stops the wave-out sound and the engine's speech, marks the stop for the
// text walk, and posts message 1123 to wake a wait.
void StopSpeech();

// A SpeechEngine was started and speaks all texts.
void SetEngineActive(bool on);
bool EngineActive();
// The TIPOSAPI value of the last start attempt.
void SetServiceEngineType(int32_t engine_type);
int32_t ServiceEngineType();
// A text was handed to the engine and not yet waited for.
void SetEnginePending(bool on);
bool EnginePending();
// Set by StopSpeech; the text walk ends on it.
void SetStopRequested(bool on);
bool StopRequested();

}  // namespace zb
