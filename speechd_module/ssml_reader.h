// Reads the SSML speech-dispatcher sends with SPEAK: the text to speak, its
// <mark name="..."/> index marks and <break/> pauses, in order. Every other
// tag is left out and the text inside it is spoken; comments and
// processing instructions are skipped; the five named entities and
// numeric character references are decoded. Text that is not SSML at all
// comes out as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zb::speechd {

struct SsmlPiece {
  enum class Kind { kText, kMark, kBreak };
  Kind kind = Kind::kText;
  std::string text;      // kText: UTF-8; kMark: the mark's name
  int32_t pause_ms = 0;  // kBreak
  bool operator==(const SsmlPiece&) const = default;
};

// Adjacent text is joined into one piece; no piece of text is empty.
std::vector<SsmlPiece> ReadSsml(std::string_view ssml);

}  // namespace zb::speechd
