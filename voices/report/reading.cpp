/*
 * Tells vowels from other phones, finds the stress position and prints a reading, with whole phone
 * strings compared against one fixed table.
 */
#include "voices/report/reading.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zb::report {

bool IsNucleus(const std::string& phone) {
  static constexpr std::array<std::string_view, 19> kNuclei = {
      "a",  "e",  "E",  "i",  "o",  "O",   "u",   "@",   "I",  "U",
      "an", "en", "in", "on", "un", "anw", "anj", "enj", "onj"};
  return std::find(kNuclei.begin(), kNuclei.end(), phone) != kNuclei.end();
}

int StressedOrOnlyNucleus(const Reading& reading) {
  // A marked index is returned as it is, whether or not its phone is a nucleus.
  if (reading.stressed >= 0) return reading.stressed;
  // Stays -1 without a nucleus: "k a z" gives 1, "k a z @" gives -1.
  int only = -1;
  for (size_t i = 0; i < reading.phones.size(); ++i) {
    if (!IsNucleus(reading.phones[i])) continue;
    if (only >= 0) return -1;  // more than one: the reader left it open
    only = static_cast<int>(i);
  }
  return only;
}

std::string Written(const Reading& reading) {
  std::string out;
  for (size_t i = 0; i < reading.phones.size(); ++i) {
    if (!out.empty()) out += ' ';
    // An index of -1 matches no phone, so no mark is written.
    if (static_cast<int>(i) == reading.stressed) out += '\'';
    out += reading.phones[i];
  }
  return out;
}

}  // namespace zb::report
