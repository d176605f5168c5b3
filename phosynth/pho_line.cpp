/*
 * Splits a line of phoneme text into fields and reads them as a symbol, a duration and pairs of
 * pitch values. ParsePhoLine cuts the comment, lets Fields split the rest and has Number check
 * each value. Faults are returned in the result, not thrown.
 */
#include "phosynth/pho_line.h"

#include <charconv>
#include <cmath>

namespace zb::phosynth {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// A decimal number that fills the whole field.
bool Number(std::string_view field, double& value) {
  const char* end = field.data() + field.size();
  auto [ptr, ec] = std::from_chars(field.data(), end, value);
  // "10ms" stops before the end and fails; "nan" and "inf" are read by from_chars and fail only at
  // isfinite.
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

}  // namespace

// The views point into `text`, which must outlive them.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    size_t j = i;
    while (j < text.size() && !IsBlank(text[j])) ++j;
    if (j > i) fields.push_back(text.substr(i, j - i));
    i = j;
  }
  return fields;
}

PhoLine ParsePhoLine(std::string_view line) {
  PhoLine out;
  if (auto comment = line.find(';'); comment != std::string_view::npos) {
    line = line.substr(0, comment);
  }
  const auto fields = Fields(line);
  if (fields.empty()) return out;
  if (fields[0].front() == '#') {
    out.kind = PhoLine::Kind::kFlush;
    return out;
  }
  out.symbol = std::string(fields[0]);
  if (fields.size() < 2 || !Number(fields[1], out.milliseconds) || out.milliseconds < 0 ||
      out.milliseconds > kMaxPhonemeMs) {
    out.kind = PhoLine::Kind::kMalformed;
    out.error = "phoneme line without a valid duration: " + std::string(line);
    return out;
  }
  out.kind = PhoLine::Kind::kPhoneme;
  // "a 100 50" has one field after the duration, so its position lacks a frequency. The kind is
  // already kPhoneme, which keeps the 100 ms.
  if ((fields.size() - 2) % 2 != 0) {
    out.error = "pitch position without a frequency: " + std::string(line);
    return out;
  }
  // A target lies inside its phoneme (0 to 100 %) and has a positive
  // frequency; anything else makes the whole line silent.
  for (size_t i = 2; i + 1 < fields.size(); i += 2) {
    PitchTarget t;
    if (!Number(fields[i], t.percent) || !Number(fields[i + 1], t.hertz) || t.percent < 0 ||
        t.percent > 100 || t.hertz <= 0) {
      // Drops the good targets before the bad one too, so no partial pitch curve is left.
      out.targets.clear();
      out.error = "malformed pitch target: " + std::string(line);
      return out;
    }
    out.targets.push_back(t);
  }
  return out;
}

}  // namespace zb::phosynth
