// Carrier utterances: for a diphone X-Y, a short nonsense word in which X
// and Y stand in a neutral context, and where the phones lie in its audio.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "voices/builder/espeak_session.h"
#include "voices/builder/phoneme_set.h"

namespace zb::voices {

struct Carrier {
  std::vector<const PhoneDef*> phones;  // first and last are the pauses
  size_t left = 0;                      // index of X in phones
  size_t right = 0;                     // index of Y
  std::string mnemonics;                // what espeak is given
};

// `joiner` goes between X and Y: espeak fuses some pairs (t s, d Z, r r)
// into one phone unless they are marked apart ("%" or "-").
Carrier MakeCarrier(const PhoneDef& x, const PhoneDef& y, const std::string& joiner = "");

// Where one phone of a carrier lies, in samples at 16 kHz.
struct PhoneSpan {
  double start = 0;  // onset (closure onset for stops)
  double cut = 0;    // its steady middle (middle of the closure for stops)
  double burst = 0;  // release of a stop; equals start otherwise
};

// Locates the carrier's phones in its audio from espeak's phoneme events,
// refined on the signal. Empty when the events do not match the phones.
std::optional<std::vector<PhoneSpan>> LocatePhones(const Carrier& carrier,
                                                   const std::vector<float>& audio,
                                                   const std::vector<PhonemeMark>& events);

}  // namespace zb::voices
