// Measures a rendered voice: F0 error against the flat pitch it was meant to
// have, and the spectral distance at unit joins against the distance
// between neighbouring periods inside a unit. For choosing between ways of
// rendering the voices.
//
//   voice_measure engine DATABASE
//   voice_measure diphone INVENTORY.IND INVENTORY.DIF

#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "phosynth/database.h"
#include "voices/builder/voice_files.h"
#include "voices/measure/voice_measures.h"

namespace zb::voices {
namespace {

struct Figures {
  std::vector<double> f0_error;  // per voiced frame, relative
  std::vector<double> joins;     // dB between the two sides of a join
  std::vector<double> inside;    // dB between adjacent periods inside a unit
};

void Print(const Figures& f) {
  double joins = 0, inside = 0;
  for (double d : f.joins) joins += d;
  for (double d : f.inside) inside += d;
  std::printf("F0 error: median %.3f %%, p90 %.3f %% (%zu frames)\n",
              100 * Quantile(f.f0_error, 0.5), 100 * Quantile(f.f0_error, 0.9), f.f0_error.size());
  std::printf("joins: %.3f dB mean (%zu); adjacent periods inside a unit: %.3f dB mean (%zu)\n",
              f.joins.empty() ? 0 : joins / f.joins.size(), f.joins.size(),
              f.inside.empty() ? 0 : inside / f.inside.size(), f.inside.size());
}

void AddF0(Figures& f, std::span<const float> x, int rate, double target_hz) {
  for (double hz : TrackF0(x, rate, target_hz)) f.f0_error.push_back(std::fabs(hz / target_hz - 1));
}

int MeasureEngine(const std::string& file) {
  const phosynth::VoiceDatabase db = phosynth::LoadDatabase(file);
  const int rate = static_cast<int>(db.sampleRate);
  constexpr double kTargetHz = 110.0;
  const double period = rate / kTargetHz;
  Figures f;
  std::vector<std::vector<float>> blocks;
  // Band levels at each unit's left and right cut, by phone.
  std::map<int, std::vector<std::vector<double>>> ending, starting;
  for (const auto& d : db.diphones) {
    std::vector<float> x;
    for (uint32_t i = 0; i < d.size; ++i) x.push_back(db.samples[d.offset + i] / 32768.0f);
    AddF0(f, std::span<const float>(x).subspan(d.start, d.end - d.start), rate, kTargetHz);
    auto at_end = BandLevels(x, rate, std::lround(d.end - period), period);
    auto before_end = BandLevels(x, rate, std::lround(d.end - 2 * period), period);
    if (!at_end.empty() && !before_end.empty())
      f.inside.push_back(SpectralDistance(at_end, before_end));
    if (!at_end.empty()) ending[d.right].push_back(at_end);
    auto at_start = BandLevels(x, rate, std::lround(d.start + period), period);
    if (!at_start.empty()) starting[d.left].push_back(at_start);
  }
  for (const auto& [phone, ends] : ending) {
    for (const auto& a : ends)
      for (const auto& b : starting[phone]) f.joins.push_back(SpectralDistance(a, b));
  }
  std::printf("engine voice %s (target %.2f Hz)\n", file.c_str(), kTargetHz);
  Print(f);
  return 0;
}

// The vowel a unit name ends on ("$KACIRC" -> "ACIRC") or starts with
// ("$AY" -> "A", "$AWTIL" -> "ATIL"); empty when there is none.
std::string Suffix(const std::string& name) {
  for (const char* s : {"CIRC", "TIL"})
    if (name.ends_with(s)) return s;
  return {};
}
bool IsVowel(char c) {
  return std::string_view("AEIOU").find(c) != std::string_view::npos;
}
std::string EndVowel(const std::string& name) {
  const std::string suffix = Suffix(name);
  const size_t at = name.size() - suffix.size();
  if (at < 3 || !IsVowel(name[at - 1])) return {};  // a consonant onset before it
  return name[at - 1] + suffix;
}
std::string StartVowel(const std::string& name) {
  if (name.size() < 2 || !IsVowel(name[1])) return {};
  return name[1] + Suffix(name);
}

int MeasureDiphone(const std::string& index_file, const std::string& data_file) {
  const auto index = ReadFileBytes(index_file);
  const auto data = ReadFileBytes(data_file);
  if (!index || !data) {
    std::fprintf(stderr, "voice_measure: cannot read %s or %s\n", index_file.c_str(),
                 data_file.c_str());
    return 1;
  }
  constexpr int kRate = 11025;
  constexpr double kPeriod = 100, kTargetHz = kRate / kPeriod;
  constexpr long kFadeIn = 22;
  Figures f;
  std::map<std::string, std::vector<std::vector<double>>> ending, starting;
  for (const IndexRecord& r : ParseIndex(*index)) {
    if (r.offset + r.length > data->size()) continue;
    std::vector<float> x;
    for (uint32_t i = 0; i < r.length; ++i) x.push_back(((*data)[r.offset + i] - 128) / 128.0f);
    AddF0(f, x, kRate, kTargetHz);
    const long end = static_cast<long>(x.size());
    if (const std::string v = EndVowel(r.name); !v.empty()) {
      auto at_end = BandLevels(x, kRate, std::lround(end - kPeriod), kPeriod);
      auto before_end = BandLevels(x, kRate, std::lround(end - 2 * kPeriod), kPeriod);
      if (!at_end.empty() && !before_end.empty())
        f.inside.push_back(SpectralDistance(at_end, before_end));
      if (!at_end.empty()) ending[v].push_back(at_end);
    }
    if (const std::string v = StartVowel(r.name); !v.empty()) {
      auto at_start = BandLevels(x, kRate, std::lround(kFadeIn + kPeriod), kPeriod);
      if (!at_start.empty()) starting[v].push_back(at_start);
    }
  }
  for (const auto& [vowel, ends] : ending) {
    for (const auto& a : ends)
      for (const auto& b : starting[vowel]) f.joins.push_back(SpectralDistance(a, b));
  }
  std::printf("diphone voice %s (target %.2f Hz)\n", index_file.c_str(), kTargetHz);
  Print(f);
  return 0;
}

}  // namespace
}  // namespace zb::voices

int main(int argc, char** argv) {
  const std::string kind = argc > 1 ? argv[1] : "";
  try {
    if (kind == "engine" && argc == 3) return zb::voices::MeasureEngine(argv[2]);
    if (kind == "diphone" && argc == 4) return zb::voices::MeasureDiphone(argv[2], argv[3]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "voice_measure: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: voice_measure engine DATABASE\n"
               "       voice_measure diphone INVENTORY.IND INVENTORY.DIF\n");
  return 2;
}
