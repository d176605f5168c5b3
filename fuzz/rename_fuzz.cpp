// The synthesizer's rename and clone lists ("old new" pairs) on any text,
// applied to a small database by init_rename_MBR; the names the lists give
// are then spoken.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/sine_database.h"
#include "phosynth/database.h"
#include "phosynth/phosynth.h"

namespace {

std::string SmallDatabase() {
  const zb::phosynth::VoiceDatabase db =
      zb::fuzz::SineDatabase("rename voice", {"_", "a", "i", "s"}, 320, 6000);
  const auto file = zb::fuzz::ScratchFolder() / "rename.db";
  if (!zb::phosynth::SaveDatabase(file, db).empty()) std::abort();
  return file.string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string database = SmallDatabase();
  FuzzedDataProvider in(data, size);
  const std::string renames = in.ConsumeRandomLengthString(200);
  const std::string clones = in.ConsumeRemainingBytesAsString();
  if (init_rename_MBR(database.c_str(), renames.c_str(), clones.c_str()) != 0) return 0;
  // Every word of the lists as a phoneme, next to a pause and to "a".
  std::string lines = "_ 10\n";
  using namespace std::string_view_literals;
  zb::fuzz::ForEachPiece(renames + " " + clones, " \t\r\n\0"sv, zb::fuzz::UnendedLast::kDropped,
                         [&](std::string_view word) {
                           if (!word.empty() && lines.size() < 4000) {
                             lines += std::string(word) + " 30 50 120\na 20\n";
                           }
                           return true;
                         });
  lines += "_ 10\n";
  zb::fuzz::SpeakAndDrain(lines);
  char info[512];
  getDatabaseInfo_MBR(info, sizeof info, 1);
  close_MBR();
  return 0;
}
