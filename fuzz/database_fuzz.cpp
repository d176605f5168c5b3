// The synthesizer's database file on any bytes, loaded through init_MBR;
// a database that loads speaks a few of its own phonemes.
//
// With ZELBAR_FUZZ_WRITE_SEED=FILE the target writes a small valid
// database to FILE and ends: the shipped one is too large to seed with.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/sine_database.h"
#include "phosynth/database.h"
#include "phosynth/phosynth.h"

namespace {

void WriteSeedDatabase(const char* file) {
  const zb::phosynth::VoiceDatabase db =
      zb::fuzz::SineDatabase("seed voice", {"_", "a", "i"}, 400, 8000);
  if (!zb::phosynth::SaveDatabase(file, db).empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* seed = std::getenv("ZELBAR_FUZZ_WRITE_SEED")) {
    WriteSeedDatabase(seed);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = zb::fuzz::WriteScratch("voice.db", zb::fuzz::AsText(data, size));
  if (init_MBR(file.c_str()) != 0) {
    if (lastError_MBR() == 0) std::abort();
    return 0;
  }
  char names[4096];
  if (getDatabaseInfo_MBR(names, sizeof names, 1) < 0) std::abort();
  std::vector<std::string> phonemes;
  zb::fuzz::ForEachPiece(names, " ", zb::fuzz::UnendedLast::kKept, [&](std::string_view name) {
    if (!name.empty() && phonemes.size() < 4) phonemes.emplace_back(name);
    return true;
  });
  std::string lines = "_ 20\n";
  for (const auto& a : phonemes) {
    for (const auto& b : phonemes) lines += a + " 60 0 90 100 140\n" + b + " 30 50 200\n";
  }
  lines += "_ 20\n";
  zb::fuzz::SpeakAndDrain(lines);
  close_MBR();
  return 0;
}
