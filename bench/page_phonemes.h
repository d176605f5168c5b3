// A page of Portuguese text, and the same text as phoneme lines for our
// synthesizer, made from espeak-ng's own reading of it so that both
// synthesizers speak the same phones for the same time.
#pragma once

#include <string>
#include <vector>

#include "voices/builder/espeak_session.h"

namespace zb::bench {

// The page, UTF-8.
const std::string& PortuguesePage();

// Phoneme lines (with CR LF) for the page: espeak's phones mapped to our
// alphabet, with espeak's durations and a falling pitch over each phrase.
std::vector<std::string> PagePhonemeLines(voices::EspeakSession& voice);

}  // namespace zb::bench
