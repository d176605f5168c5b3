// Reading the translator's text files line by line, as text files are read
// on the platform the voice files come from: a line ends at LF, and a CR
// right before it belongs to the line end.
#pragma once

#include <istream>
#include <string>

namespace zb::diphone {

inline bool ReadTextLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace zb::diphone
