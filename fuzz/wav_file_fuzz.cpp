// PlayWaveFile on any file and PlayWaveImage on any image, through the
// record device on the virtual clock, with the speed and shortening
// settings taken from the input's last byte.
#include <cstdlib>
#include <span>

#include "console_link/testing/fake_console.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/recording.h"
#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"
#include "sound/wav_player.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zb::platform::UseVirtualClock();
  zb::testing::FakeConsoleReset();
  zb::WavPlayerInitialise();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zb::fuzz::StartNewRecording();
  const uint8_t flags = size > 0 ? data[size - 1] : 0;
  zb::SetRapidinho(flags & 1);
  zb::SetCortafala(flags & 2);
  const auto file = zb::fuzz::WriteScratch("x.wav", zb::fuzz::AsText(data, size));
  // 0, -1, or the device's code for a format it cannot play.
  zb::PlayWaveFile(zb::fuzz::WindowsPath(file));
  zb::PlayWaveImage(std::span<const uint8_t>(data, size));
  while (zb::WavePlaying()) zb::WaitForWindowMessage();
  zb::fuzz::StopAndExpectNothingQueued();
  return 0;
}
