// SpeakUnits assembling the sound of a page of Portuguese for the null
// device on the virtual clock: what is measured is the work of joining the
// units, reported as seconds of audio made per second of CPU.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench/portuguese_page.h"
#include "diphone/synthesizer.h"
#include "diphone/translate.h"
#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"
#include "platform/system/folders.h"
#include "sound/wav_player.h"
#include "speech/waits.h"

namespace {

namespace fs = std::filesystem;

// The shipped voice at rate 3, started as the speech service starts it.
bool StartShippedVoice() {
  const fs::path windows = zb::platform::DataRoot() / "windows";
  setenv("ZELBAR_WINDIR", windows.c_str(), 1);
  zb::platform::UseVirtualClock();
  zb::WavPlayerInitialise();
  zb::SpeechWaitsInitialise();
  zb::diphone::DiphoneSynthInitialise();
  zb::diphone::SetDiphoneVoiceName("DIFONES2");
  zb::diphone::SetDiphoneShaping(800, 700, 300);
  return zb::diphone::DiphoneSynthStart() == zb::diphone::kDiphoneReady;
}

// The bytes of sound one SpeakUnits makes, counted on the record device.
double AudioSeconds(const std::string& units) {
  const fs::path file = fs::temp_directory_path() / "zb_speak_units_bench.wav";
  if (!zb::platform::SelectAudioBackend("record:" + file.string())) return 0;
  zb::diphone::SpeakUnits(units);
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  fs::remove(file, ec);
  fs::remove(file.string() + ".log", ec);
  return ec ? 0 : static_cast<double>(size - 44) / zb::diphone::kDiphoneRate;
}

void SpeakUnitsForTheNullDevice(benchmark::State& state) {
  if (!StartShippedVoice()) {
    state.SkipWithError("the shipped voice is not built");
    return;
  }
  const std::string units = zb::diphone::TranslateToUnits(zb::bench::kPortuguesePage);
  const double seconds = AudioSeconds(units);
  zb::platform::SelectAudioBackend("null");
  for (auto _ : state) zb::diphone::SpeakUnits(units);
  state.counters["audio_s"] = seconds;
  state.counters["audio_s_per_cpu_s"] =
      benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
  zb::diphone::DiphoneSynthFinish();
}
BENCHMARK(SpeakUnitsForTheNullDevice)->Unit(benchmark::kMillisecond);

}  // namespace
