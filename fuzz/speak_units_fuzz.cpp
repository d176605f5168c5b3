// SpeakUnits on any unit string with the shipped diphone voice and letter
// recordings, through the record device on the virtual clock. The first
// four bytes set CORTEFON and SOBRAFON (each a signed byte times 100, the
// ends of the range standing for the ends of int32), INTERPAL (a signed
// byte times 100: a larger pause is only more silence to record) and when
// a key cuts the speech short (never when 0); the rest is the unit string.
#include <cstdlib>
#include <limits>

#include "console_link/testing/fake_console.h"
#include "diphone/synthesizer.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/recording.h"
#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"
#include "sound/wav_player.h"
#include "speech/waits.h"

namespace {

int32_t Length(uint8_t byte) {
  const auto b = static_cast<int8_t>(byte);
  if (b == std::numeric_limits<int8_t>::min()) return std::numeric_limits<int32_t>::min();
  if (b == std::numeric_limits<int8_t>::max()) return std::numeric_limits<int32_t>::max();
  return b * 100;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const auto data = zb::fuzz::ShippedData();
  setenv("ZELBAR_DATA", data.c_str(), 1);
  setenv("ZELBAR_WINDIR", (data / "windows").c_str(), 1);
  zb::platform::UseVirtualClock();
  zb::testing::FakeConsoleReset();
  zb::WavPlayerInitialise();
  zb::SpeechWaitsInitialise();
  zb::diphone::DiphoneSynthInitialise();
  if (zb::diphone::DiphoneSynthStart() != zb::diphone::kDiphoneReady) {
    std::fprintf(stderr, "speak_units_fuzz: the shipped diphone voice is not in %s\n",
                 data.c_str());
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  zb::fuzz::StartNewRecording();
  zb::diphone::SetDiphoneShaping(Length(data[0]), Length(data[1]),
                                 static_cast<int8_t>(data[2]) * 100);
  if (data[3] != 0) zb::testing::FakeConsoleTypeAt(zb::platform::ClockMs() + data[3] * 10, 'x');
  zb::diphone::SpeakUnits(zb::fuzz::AsText(data + 4, size - 4));
  zb::fuzz::ExpectPlayedOut();
  return 0;
}
