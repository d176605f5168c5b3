// Speed of our phoneme-line synthesizer against libespeak-ng on the same
// page of Portuguese: seconds of audio produced per second of CPU, and the
// ratio of the two.
#include <benchmark/benchmark.h>
#include <espeak-ng/speak_lib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/page_phonemes.h"
#include "phosynth/phosynth.h"

namespace {

// One espeak session for the whole run (the library does not start cleanly
// a second time in one process): it reads the page for our phoneme lines,
// then speaks it in the comparison.
zb::voices::EspeakSession& Voice() {
  static auto voice = zb::voices::EspeakSession::StartFlat(
      std::filesystem::temp_directory_path() / "zb_bench_voice", 119, 175);
  if (!voice) {
    std::fprintf(stderr, "%s\n", voice.error().c_str());
    std::exit(1);
  }
  return *voice;
}

const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = zb::bench::PagePhonemeLines(Voice());
  return lines;
}

void OurSynthesizer(benchmark::State& state) {
  Lines();
  const char* build = std::getenv("ZELBAR_BUILD_DIR");
  const auto db = std::filesystem::path(build ? build : ZB_BUILD_DIR) / "data/qelmar/zuvratts/br4";
  if (init_MBR(db.c_str()) != 0) {
    state.SkipWithError("the voice database cannot be loaded");
    return;
  }
  setNoError_MBR(1);  // as the engine runs it
  std::vector<short> buffer(16000);
  double audio = 0;
  for (auto _ : state) {
    reset_MBR();
    long samples = 0;
    // As the engine does it: drain after every line.
    for (const auto& line : Lines()) {
      write_MBR(line.c_str());
      while (int n = read_MBR(buffer.data(), 16000)) {
        if (n < 0) break;
        samples += n;
      }
    }
    benchmark::DoNotOptimize(samples);
    audio += samples / 16000.0;
  }
  close_MBR();
  state.counters["audio_s_per_cpu_s"] = benchmark::Counter(audio, benchmark::Counter::kIsRate);
}

long g_espeakSamples = 0;
int CountSamples(short*, int count, espeak_EVENT*) {
  g_espeakSamples += count;
  return 0;
}

void Espeak(benchmark::State& state) {
  Voice();
  if (espeak_SetVoiceByName("pt-br") != EE_OK) {
    state.SkipWithError("espeak-ng has no pt-br voice");
    return;
  }
  espeak_SetSynthCallback(CountSamples);
  const std::string& page = zb::bench::PortuguesePage();
  double audio = 0;
  for (auto _ : state) {
    g_espeakSamples = 0;
    espeak_Synth(page.c_str(), page.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                 nullptr);
    espeak_Synchronize();
    audio += g_espeakSamples / 22050.0;
  }
  state.counters["audio_s_per_cpu_s"] = benchmark::Counter(audio, benchmark::Counter::kIsRate);
}

BENCHMARK(OurSynthesizer)->Unit(benchmark::kMillisecond);
BENCHMARK(Espeak)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps each benchmark's rate for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      auto it = run.counters.find("audio_s_per_cpu_s");
      if (it != run.counters.end()) rates[run.benchmark_name()] = it->second.value;
    }
  }
  std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto ours = reporter.rates.find("OurSynthesizer");
  const auto espeak = reporter.rates.find("Espeak");
  if (ours != reporter.rates.end() && espeak != reporter.rates.end() && espeak->second > 0) {
    std::printf("audio seconds per CPU second: ours %.0f, espeak-ng %.0f, ratio %.2f\n",
                ours->second, espeak->second, ours->second / espeak->second);
  }
  benchmark::Shutdown();
  return 0;
}
