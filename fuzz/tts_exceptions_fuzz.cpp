// The engine's exceptions file ".exc" on any text; every head and
// replacement it holds is looked up, with final S and M letters added.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "tts/dictionaries.h"
#include "tts/letters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zb::tts;
  const std::string_view text = zb::fuzz::AsText(data, size);
  ExceptionDictionary exceptions;
  exceptions.LoadExceptions(zb::fuzz::WriteScratch("v.exc", text));
  if (exceptions.size() > ExceptionDictionary::kMaxEntries) std::abort();
  // The words of the file: its pieces between line ends, "=" and "|".
  int looked_up = 0;
  zb::fuzz::ForEachPiece(text, "\n\r=|", zb::fuzz::UnendedLast::kKept, [&](std::string_view piece) {
    const std::string word = Cp1252Upper(piece);
    for (const char* ending : {"", "S", "M", "SM", "MS"}) {
      std::string w = word + ending;
      exceptions.LookupException(w);
    }
    return ++looked_up < 200;
  });
  return 0;
}
