// How soon speech starts and stops, against espeak-ng pt-br in the same run:
// loading the voice database, the time to the first block of sound for one
// word and for 1000 sentences, the time from a stop to the last sample
// made, and whole processes' start-up CPU and peak memory (the kernel's
// accounting of a child). Each pair ends in a ratio, ours / espeak-ng's.
#include <benchmark/benchmark.h>
#include <espeak-ng/speak_lib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "phosynth/database.h"
#include "platform/system/paths.h"
#include "tts/engine.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The environment variable wins over the directory compiled in, so one binary can measure another
// build tree.
fs::path BuildDir() {
  const char* build = std::getenv("ZELBAR_BUILD_DIR");
  return build ? fs::path(build) : fs::path(ZB_BUILD_DIR);
}
fs::path Voice() {
  return BuildDir() / "data/qelmar/zuvratts";
}

const std::string kWord = "Ol\xE1";  // Windows-1252, as the engine takes text
const std::string kWordUtf8 = "Ol\xC3\xA1";
std::string Sentences(int n) {
  std::string text;
  // A hexadecimal escape runs on for as long as hexadecimal digits follow; here the n ends it.
  // Text changed to put a letter from a to f after the escape needs the literal split in two.
  for (int i = 0; i < n; ++i) text += "A sorte sorri para quem trabalha com calma e paci\xEAncia. ";
  return text;
}
// The same sentences as Sentences() for espeak-ng and for the command lines, so that both sides
// speak equal text.
std::string SentencesUtf8(int n) {
  std::string text;
  for (int i = 0; i < n; ++i)
    text += "A sorte sorri para quem trabalha com calma e paci\xC3\xAAncia. ";
  return text;
}

// --- whole processes ---------------------------------------------------------
// These run first, while this process is small: a child's peak memory counts
// what it had from this process until its exec.

struct Child {
  double cpu_ms = 0;
  double peak_mib = 0;
};

// Runs a program (output to /dev/null); its CPU and peak memory.
Child Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  const pid_t pid = fork();
  if (pid == 0) {
    // putenv keeps the pointer it is given and makes no copy; the strings in env stay alive until
    // the exec. Being set after the fork, they leave this process's own environment as it was.
    for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // A name without a slash is looked up in PATH, which is how espeak-ng is found; our programs
    // come with a path from the build directory.
    execvp(argv[0], argv.data());
    // Reached only when the exec failed. _exit leaves out the exit handlers and stream flushes
    // inherited from the parent, which would otherwise run a second time in the child.
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, where getrusage for children would give the sum of
  // CPU time and the largest peak over all children so far.
  wait4(pid, &status, 0, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  // User and system time are added: 1 s and 250000 us make 1250 ms. Linux gives ru_maxrss in KiB,
  // hence the division by 1024.
  return {ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_maxrss / 1024.0};
}

// The time handed to the library is the child's CPU time, so the registrations need UseManualTime
// and the "real time" column shows CPU. The peak is the largest over the iterations.
void Process(benchmark::State& state, std::vector<std::string> args, std::vector<std::string> env) {
  double peak = 0;
  for (auto _ : state) {
    const Child c = Run(args, env);
    state.SetIterationTime(c.cpu_ms / 1000.0);
    peak = std::max(peak, c.peak_mib);
  }
  state.counters["peak_MiB"] = peak;
}

const std::string kTmp = fs::temp_directory_path().string();
const std::string kZelbar = (BuildDir() / "bin/zelbar").string();
const std::vector<std::string> kHeadless = {"ZELBAR_VIDEO=headless", "ZELBAR_AUDIO=null",
                                            "ZELBAR_TIME=10:30:15.250"};

// The iteration count becomes part of the benchmark's reported name ("iterations:21"), and main
// looks the result up by that full name, so a change here needs the same change there.
BENCHMARK_CAPTURE(Process, OursWord, {kZelbar, "wav", kTmp + "/zb_bench_word.wav", kWordUtf8}, {})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21);
BENCHMARK_CAPTURE(Process, EspeakWord,
                  {"espeak-ng", "-v", "pt-br", "-w", kTmp + "/zb_bench_espeak.wav", kWordUtf8}, {})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(21);
// The text travels as a single argument: 1000 sentences of 57 bytes are 57,000 bytes, under
// Linux's usual limit of 128 KiB for one argument. A count of several thousand would make the exec
// fail.
BENCHMARK_CAPTURE(Process, OursSentences1000,
                  {kZelbar, "wav", kTmp + "/zb_bench_1000.wav", SentencesUtf8(1000)}, {})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(Process, EspeakSentences1000,
                  {"espeak-ng", "-v", "pt-br", "-w", kTmp + "/zb_bench_espeak.wav",
                   SentencesUtf8(1000)},
                  {})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(Process, OursVozaviv3, {(BuildDir() / "bin/vozaviv").string(), "3"}, kHeadless)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// --- the voice database ----------------------------------------------------

void DatabaseLoad(benchmark::State& state, zb::phosynth::SampleLoading loading) {
  // The database is destroyed at the end of each round, inside the timed loop, so the figure
  // covers loading and releasing it.
  for (auto _ : state) {
    auto db = zb::phosynth::LoadDatabase(Voice() / "br4", loading);
    benchmark::DoNotOptimize(db.diphones.data());
  }
}
BENCHMARK_CAPTURE(DatabaseLoad, OnDemand, zb::phosynth::SampleLoading::kOnDemand)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DatabaseLoad, Mapped, zb::phosynth::SampleLoading::kMapped)
    ->Unit(benchmark::kMillisecond);

// --- our engine, in this process -------------------------------------------

bool StartEngine() {
  // The static initialiser runs once, and its result, failure included, is kept for the benchmarks
  // that ask later. Start-up therefore stays out of their timings.
  static const bool started = [] {
    setenv("ZELBAR_LIBPATH", (BuildDir() / "lib").c_str(), 1);
    const auto file = [](const char* name) {
      return zb::platform::WindowsPathOf(Voice() / name).value_or("");
    };
    const bool ok = zb::tts::TtsStart(file("br4"), file("portug.nrl"), file("portug.exc"),
                                      file("portug.abr"), file("portug.pro"), file("portug.dfn"));
    zb::tts::TtsSetProsodyFactors(0.8, 1.0);  // the shipped rate
    return ok;
  }();
  return started;
}

// From TtsSpeak to its first block; the block stops the speech.
void OursFirstBlock(benchmark::State& state, const std::string& text) {
  if (!StartEngine()) return state.SkipWithError("the engine cannot start");
  Clock::time_point first;
  zb::tts::SetTtsBlockSink([&](std::span<const uint8_t>) {
    // The clock is read before TtsStop, so the cost of stopping is not counted. The subtraction
    // below relies on the sink having run by the time TtsSpeak returns.
    first = Clock::now();
    zb::tts::TtsStop();
  });
  for (auto _ : state) {
    const auto start = Clock::now();
    zb::tts::TtsSpeak(text);
    state.SetIterationTime(std::chrono::duration<double>(first - start).count());
  }
  // The sink refers to local variables of this function and must be unbound before they go out of
  // scope.
  zb::tts::SetTtsBlockSink({});
}

// From a stop after a second of sound to the end of the work.
void OursStop(benchmark::State& state) {
  if (!StartEngine()) return state.SkipWithError("the engine cannot start");
  const std::string text = Sentences(1000);
  size_t bytes = 0;
  Clock::time_point stop;
  zb::tts::SetTtsBlockSink([&](std::span<const uint8_t> image) {
    // 32000 bytes are one second at 16000 samples of two bytes. Only the block that crosses the
    // mark sets the stop time: with blocks of 20000 bytes it is the second, and a further block
    // would find was_below false and leave the time alone.
    const bool was_below = bytes < 32000;
    bytes += image.size();
    if (was_below && bytes >= 32000) {
      stop = Clock::now();
      zb::tts::TtsStop();
    }
  });
  for (auto _ : state) {
    // Without this reset the count would stay above the mark after the first round, and no later
    // speech would be stopped or timed.
    bytes = 0;
    zb::tts::TtsSpeak(text);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - stop).count());
  }
  zb::tts::SetTtsBlockSink({});
}

// --- espeak-ng, in this process ----------------------------------------------

struct EspeakRun {
  Clock::time_point first, stop;
  long samples = 0;
  long stop_after = 0;  // samples; 0: stop at the first block
};
// Global because the library takes a plain function as callback, which cannot capture a
// benchmark's locals. Each round resets it before speaking.
EspeakRun g_espeak;

int EspeakBlock(short*, int count, espeak_EVENT*) {
  // A call without samples must not set the first-block time or end the speech.
  if (count <= 0) return 0;
  if (g_espeak.samples == 0) g_espeak.first = Clock::now();
  g_espeak.samples += count;
  // With stop_after at 0 the first block already satisfies this; at 22050, blocks of 1000 samples
  // end the speech at the 23rd.
  if (g_espeak.samples >= g_espeak.stop_after) {
    g_espeak.stop = Clock::now();
    return 1;  // stop the synthesis
  }
  return 0;
}

bool StartEspeak() {
  static const bool started = [] {
    // In synchronous mode espeak_Synth calls the callback itself and returns when synthesis is
    // over, so callers can read g_espeak straight afterwards. A buffer length of 0 leaves the
    // library's default, which affects how soon a first block can arrive.
    if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0) <= 0) return false;
    espeak_SetSynthCallback(EspeakBlock);
    return espeak_SetVoiceByName("pt-br") == EE_OK;
  }();
  return started;
}

void EspeakSpeak(const std::string& utf8) {
  // The size passed includes the terminating zero.
  espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
               nullptr);
}

void EspeakFirstBlock(benchmark::State& state, const std::string& utf8) {
  if (!StartEspeak()) return state.SkipWithError("espeak-ng has no pt-br voice");
  for (auto _ : state) {
    g_espeak = {};
    const auto start = Clock::now();
    EspeakSpeak(utf8);
    state.SetIterationTime(std::chrono::duration<double>(g_espeak.first - start).count());
  }
}

void EspeakStop(benchmark::State& state) {
  if (!StartEspeak()) return state.SkipWithError("espeak-ng has no pt-br voice");
  const std::string text = SentencesUtf8(1000);
  for (auto _ : state) {
    g_espeak = {};
    // Set after the reset above, which would put it back to 0 and turn this into a first-block
    // measurement.
    g_espeak.stop_after = 22050;  // a second of its sound
    EspeakSpeak(text);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - g_espeak.stop).count());
  }
}

BENCHMARK_CAPTURE(OursFirstBlock, OneWord, kWord)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EspeakFirstBlock, OneWord, kWordUtf8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OursFirstBlock, Sentences1000, Sentences(1000))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EspeakFirstBlock, Sentences1000, SentencesUtf8(1000))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The unit set here is also the unit of the figure in the ratio line, so it has to agree with the
// "(us)" in main's label.
BENCHMARK(OursStop)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(EspeakStop)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

// Prints as usual and then each of our figures over espeak-ng's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      // With repetitions, single runs are stored first and then overwritten by the median, which
      // arrives under the same run name; mean, deviation and other aggregates are passed over.
      if (run.run_type != Run::RT_Iteration && run.aggregate_name != "median") continue;
      seconds[run.run_name.str()] = run.GetAdjustedRealTime();
      auto peak = run.counters.find("peak_MiB");
      if (peak != run.counters.end()) peaks[run.run_name.str()] = peak->second.value;
    }
  }
  std::map<std::string, double> seconds, peaks;
};

void PrintRatio(const char* what, const std::string& ours, const std::string& espeak,
                const std::map<std::string, double>& figures) {
  const auto a = figures.find(ours), b = figures.find(espeak);
  // A benchmark left out by a filter has no entry, and its ratio line is then silently omitted, as
  // it is when espeak-ng's figure is 0 and cannot divide.
  if (a == figures.end() || b == figures.end() || b->second <= 0) return;
  // A ratio below 1 means ours took less: 2 ms against 4 ms prints 0.50.
  std::printf("%-36s ours %10.3f  espeak-ng %10.3f  ratio %.2f\n", what, a->second, b->second,
              a->second / b->second);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& t = reporter.seconds;
  // The keys must match the library's full names to the letter: function, capture name, iteration
  // count if fixed, then manual_time.
  PrintRatio("first block, one word (ms)", "OursFirstBlock/OneWord/manual_time",
             "EspeakFirstBlock/OneWord/manual_time", t);
  PrintRatio("first block, 1000 sentences (ms)", "OursFirstBlock/Sentences1000/manual_time",
             "EspeakFirstBlock/Sentences1000/manual_time", t);
  PrintRatio("stop to last sample (us)", "OursStop/iterations:50/manual_time",
             "EspeakStop/iterations:50/manual_time", t);
  PrintRatio("process CPU, one word (ms)", "Process/OursWord/iterations:21/manual_time",
             "Process/EspeakWord/iterations:21/manual_time", t);
  PrintRatio("process CPU, 1000 sentences (ms)",
             "Process/OursSentences1000/iterations:3/manual_time",
             "Process/EspeakSentences1000/iterations:3/manual_time", t);
  PrintRatio("peak MiB, one word", "Process/OursWord/iterations:21/manual_time",
             "Process/EspeakWord/iterations:21/manual_time", reporter.peaks);
  PrintRatio("peak MiB, 1000 sentences", "Process/OursSentences1000/iterations:3/manual_time",
             "Process/EspeakSentences1000/iterations:3/manual_time", reporter.peaks);
  // This program has no espeak-ng counterpart, so its peak is set against the one-word process.
  PrintRatio("peak MiB, vozaviv 3 / espeak-ng word",
             "Process/OursVozaviv3/iterations:5/manual_time",
             "Process/EspeakWord/iterations:21/manual_time", reporter.peaks);
  benchmark::Shutdown();
  return 0;
}
