// What the fuzz targets that play sound share: a new recording for each
// input on the record device, and the checks that it has ended.
#pragma once

#include <cstdlib>

#include "console_link/testing/fake_console.h"
#include "fuzz/fuzz_support.h"
#include "platform/audio/wave_out.h"
#include "sound/wav_player.h"

namespace zb::fuzz {

// A new recording each time, so that the file does not grow without end;
// what the stand-in console kept of the last input (keys, device messages
// written out) is dropped.
inline void StartNewRecording() {
  zb::testing::FakeConsoleReset();
  zb::WavPlayerInitialise();
  if (!zb::platform::SelectAudioBackend("record:" + (ScratchFolder() / "out.wav").string())) {
    std::abort();
  }
}

// Once stopped, the device holds no block.
inline void StopAndExpectNothingQueued() {
  zb::StopWave();
  if (zb::QueuedWaveBlocks() != 0) std::abort();
}

// A call that returns once its sound has been played or cut short left
// nothing playing and nothing queued.
inline void ExpectPlayedOut() {
  if (zb::WavePlaying()) std::abort();
  StopAndExpectNothingQueued();
}

}  // namespace zb::fuzz
