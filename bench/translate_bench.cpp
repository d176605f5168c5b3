// TranslateToUnits on a page of Portuguese text with the shipped voice's
// rules and exceptions.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/portuguese_page.h"
#include "diphone/translate.h"
#include "platform/folders.h"

namespace {

std::filesystem::path ShippedVoiceFile(const std::string& name) {
  std::filesystem::path folder = zb::platform::DataRoot();
  for (const char* part : {"qelmar", "som", "difones"}) {
    folder = zb::platform::FindEntryIgnoringCase(folder, part);
  }
  return zb::platform::FindEntryIgnoringCase(folder, name);
}

void TranslatePage(benchmark::State& state) {
  zb::diphone::RuleTranslator translator;
  if (!translator.LoadRules(ShippedVoiceFile("regras.rgr")) ||
      !translator.LoadExceptions(ShippedVoiceFile("portug.exc"))) {
    state.SkipWithError("the shipped voice's rules are not built");
    return;
  }
  const std::string_view page = zb::bench::kPortuguesePage;
  for (auto _ : state) benchmark::DoNotOptimize(translator.TranslateToUnits(page));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(TranslatePage);

}  // namespace
