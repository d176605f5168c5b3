// TranslateToUnits on a page of Portuguese text with the shipped voice's
// rules and exceptions.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/portuguese_page.h"
#include "diphone/translate.h"
#include "tools/installed_voice.h"

namespace {

void TranslatePage(benchmark::State& state) {
  zb::diphone::RuleTranslator translator;
  // Loading happens before the timed loop, so file reading is not measured. If the rules fail to
  // load, the exceptions are not tried.
  if (!translator.LoadRules(zb::tools::InstalledVoiceFile("regras.rgr")) ||
      !translator.LoadExceptions(zb::tools::InstalledVoiceFile("portug.exc"))) {
    state.SkipWithError("the shipped voice's rules are not built");
    return;
  }
  const std::string_view page = zb::bench::kPortuguesePage;
  // DoNotOptimize keeps the compiler from discarding a translation whose result is otherwise
  // unused.
  for (auto _ : state) benchmark::DoNotOptimize(translator.TranslateToUnits(page));
  // Iterations times page size lets the report show bytes per second.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(TranslatePage);

}  // namespace
