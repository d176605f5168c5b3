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
#include "phosynth/database.h"
#include "phosynth/phosynth.h"

namespace {

void WriteSeedDatabase(const char* file) {
  zb::phosynth::VoiceDatabase db;
  db.info = "seed voice";
  db.sampleRate = 16000;
  db.period = 80;
  db.phonemes = {"_", "a", "i"};
  for (uint16_t l = 0; l < 3; ++l) {
    for (uint16_t r = 0; r < 3; ++r) {
      zb::phosynth::Diphone d;
      d.left = l;
      d.right = r;
      d.offset = static_cast<uint32_t>(db.samples.size());
      d.size = 400;
      d.start = 100;
      d.fixedFrom = 150;
      d.boundary = 200;
      d.end = 300;
      d.firstMark = static_cast<uint32_t>(db.marks.size());
      for (float m = 40; m < 400; m += 80) db.marks.push_back(m);
      d.markCount = static_cast<uint32_t>(db.marks.size()) - d.firstMark;
      for (int i = 0; i < 400; ++i) {
        db.samples.push_back(static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI / 80)));
      }
      db.diphones.push_back(d);
    }
  }
  zb::phosynth::SaveDatabase(file, db);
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
  std::string name;
  for (const char* p = names;; ++p) {
    if (*p == ' ' || *p == '\0') {
      if (!name.empty() && phonemes.size() < 4) phonemes.push_back(name);
      name.clear();
      if (*p == '\0') break;
    } else {
      name += *p;
    }
  }
  setNoError_MBR(1);
  std::string lines = "_ 20\n";
  for (const auto& a : phonemes) {
    for (const auto& b : phonemes) lines += a + " 60 0 90 100 140\n" + b + " 30 50 200\n";
  }
  lines += "_ 20\n";
  write_MBR(lines.c_str());
  flush_MBR();
  short buffer[4096];
  for (int total = 0; total < 1 << 20;) {
    const int n = read_MBR(buffer, 4096);
    if (n <= 0) break;
    total += n;
  }
  close_MBR();
  return 0;
}
