/*
 * Builds the phosynth engine's diphone database from espeak-ng's flat voice. The pitch period is
 * measured first on a long vowel, because pitch marking, block margins and level measurement all
 * depend on it. Each ordered pair of phones except pause to pause is then spoken in a carrier
 * word, and the stretch between the two phones' cuts becomes a Unit. Once the units are collected
 * their levels are evened, and they are packed into one 16-bit sample array, saved along with a
 * text list of the pairs. Pairs whose phones cannot be located go into a report and do not stop
 * the build.
 */
#include "voices/builder/engine_voice.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "phosynth/database.h"
#include "voices/builder/carrier.h"
#include "voices/builder/espeak_session.h"
#include "voices/builder/period.h"
#include "voices/builder/phoneme_set.h"
#include "voices/builder/resample.h"
#include "voices/builder/signal_analysis.h"

namespace zb::voices {
namespace {

// LocatePhones counts 16 samples to the millisecond, so this rate cannot change without changing
// it there too.
constexpr int kRate = 16000;
constexpr int kEspeakPitch = 119;  // gives F0 = 110 Hz with this voice
constexpr int kEspeakRate = 120;   // words per minute: long, steady phones
constexpr double kFadeMs = 25;     // fade at a unit's end before a pause
// The F0 espeak-ng speaks the flat voice at (its pitch setting - 9 Hz).
constexpr double kExpectedF0 = 110.0;

// left and right are indexes into PhoneSet(). The positions and marks count samples from the start
// of the block, margins included, and stay fractional until Assemble rounds the positions.
struct Unit {
  int left = 0, right = 0;
  std::vector<float> samples;  // the block, margins included
  double start = 0, boundary = 0, end = 0, fixed_from = 0;
  std::vector<double> marks;
};

std::vector<float> Speak(EspeakSession& voice, const std::string& mnemonics) {
  const Rendering r = voice.SpeakPhonemes(mnemonics);
  return Resample(Samples(r), double(r.sample_rate) / kRate);
}

// Cuts the unit X-Y out of its carrier; false when the carrier's phones
// could not be found.
bool CutUnit(EspeakSession& voice, const PhoneDef& x, const PhoneDef& y, double period, Unit& unit,
             const std::string& joiner) {
  const Carrier carrier = MakeCarrier(x, y, joiner);
  const Rendering r = voice.SpeakPhonemes(carrier.mnemonics);
  const auto audio = Resample(Samples(r), double(r.sample_rate) / kRate);
  // Events are in ms of espeak's own output, which is the same time scale.
  const auto spans = LocatePhones(carrier, audio, r.phonemes);
  if (!spans) return false;
  const auto voiced = Voicing(audio, period);
  const auto marks = PitchMarks(audio, voiced, period);

  const PhoneSpan& a = (*spans)[carrier.left];
  const PhoneSpan& b = (*spans)[carrier.right];
  // A little over one period on each side, so that EdgeRms finds a full period beyond either cut.
  // At 110 Hz the period is 145.45 samples and the margin 146 + 2 = 148.
  const long margin = static_cast<long>(std::ceil(period)) + 2;
  const long first = std::lround(a.cut) - margin;
  const long last = std::lround(b.cut) + margin;
  unit.samples.assign(last - first, 0.0f);
  for (long i = first; i < last; ++i) {
    // The block may reach past either end of the audio, as when the opening pause is cut near
    // sample 0; those samples stay zero.
    if (i >= 0 && i < static_cast<long>(audio.size())) unit.samples[i - first] = audio[i];
  }
  unit.start = a.cut - first;
  unit.boundary = b.start - first;
  unit.end = b.cut - first;
  // After a stop this is its burst, elsewhere the boundary itself. The clamp needs start <=
  // boundary, which holds because LocatePhones refuses spans that are out of order.
  unit.fixed_from =
      IsStop(x) ? std::clamp(a.burst - first, unit.start, unit.boundary) : unit.boundary;
  for (double m : marks) {
    if (m >= first && m < last) unit.marks.push_back(m - first);
  }
  if (y.kind == PhoneKind::kSilence) {
    // espeak stops a phrase-final sound within a few ms; a short fade gives
    // it a natural decay.
    const double fade = kFadeMs * kRate / 1000;
    // A raised cosine over 25 ms, or 400 samples, ending at the boundary: 200 samples before it t
    // is 0.5 and the gain 0.5, and from the boundary on the samples are zero.
    for (long i = 0; i < static_cast<long>(unit.samples.size()); ++i) {
      const double t = (unit.boundary - i) / fade;
      if (t < 1)
        unit.samples[i] *= t <= 0 ? 0.0f : float(0.5 - 0.5 * std::cos(std::numbers::pi * t));
    }
  }
  return true;
}

// RMS over two periods centred on pos, so the result depends little on where in a pitch cycle the
// cut falls. Positions outside the block are skipped.
double EdgeRms(const Unit& u, double pos, double period) {
  double sum = 0;
  int n = 0;
  for (long i = std::lround(pos - period); i < std::lround(pos + period); ++i) {
    if (i < 0 || i >= static_cast<long>(u.samples.size())) continue;
    sum += u.samples[i] * u.samples[i];
    ++n;
  }
  return n ? std::sqrt(sum / n) : 0;
}

// Takes a copy because nth_element reorders it. An even count gives the upper middle value: 3 for
// {1, 2, 3, 4}.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Each phone gets one level at its cut, the median over the units that cut
// it; every unit is scaled by a gain ramp from its left cut to its right cut
// so that neighbouring units meet at the same level.
void EvenLevels(std::vector<Unit>& units, size_t phone_count, double period) {
  constexpr double kQuiet = 1e-3;  // closures and pauses are left alone
  std::vector<std::vector<double>> levels(phone_count);
  // Every level is measured before any unit is scaled; otherwise the medians would depend on the
  // order of the units. A phone's left and right cuts share one list.
  for (const auto& u : units) {
    levels[u.left].push_back(EdgeRms(u, u.start, period));
    levels[u.right].push_back(EdgeRms(u, u.end, period));
  }
  std::vector<double> target(phone_count);
  for (size_t p = 0; p < phone_count; ++p) target[p] = Median(levels[p]);
  auto gain = [&](double rms, int phone) {
    if (rms < kQuiet || target[phone] < kQuiet) return 1.0;
    // With a target of 0.2, an edge at 0.05 asks for a gain of 4 but gets 2, so a far-off unit is
    // only brought nearer to its neighbours.
    return std::clamp(target[phone] / rms, 0.5, 2.0);
  };
  for (auto& u : units) {
    const double g0 = gain(EdgeRms(u, u.start, period), u.left);
    const double g1 = gain(EdgeRms(u, u.end, period), u.right);
    for (size_t i = 0; i < u.samples.size(); ++i) {
      // The margins lie outside 0..1 and so keep the gain of the nearer cut.
      const double t = std::clamp((i - u.start) / std::max(1.0, u.end - u.start), 0.0, 1.0);
      u.samples[i] = static_cast<float>(u.samples[i] * (g0 + (g1 - g0) * t));
    }
  }
}

phosynth::VoiceDatabase Assemble(std::vector<Unit>& units, double period) {
  phosynth::VoiceDatabase db;
  db.sampleRate = kRate;
  db.period = static_cast<float>(period);
  for (const auto& p : PhoneSet()) db.phonemes.push_back(p.name);
  float peak = 1e-6f;
  for (const auto& u : units) {
    for (float s : u.samples) peak = std::max(peak, std::fabs(s));
  }
  // One scale for all units keeps the levels just evened. It only ever lowers the sound: a peak of
  // 1.2 gives about 25940, while a peak of 0.5 would give 62257 and is held at 32767.
  const double scale = std::min(32767.0, 0.95 * 32767 / peak);
  for (const auto& u : units) {
    phosynth::Diphone d;
    d.left = static_cast<uint16_t>(u.left);
    d.right = static_cast<uint16_t>(u.right);
    d.offset = static_cast<uint32_t>(db.samples.size());
    d.size = static_cast<uint32_t>(u.samples.size());
    d.start = static_cast<uint32_t>(std::lround(u.start));
    d.boundary = std::max(d.start, static_cast<uint32_t>(std::lround(u.boundary)));
    d.end = std::max(d.boundary, static_cast<uint32_t>(std::lround(u.end)));
    // The max calls above keep start <= boundary <= end, which this clamp relies on.
    d.fixedFrom = std::clamp(static_cast<uint32_t>(std::lround(u.fixed_from)), d.start, d.boundary);
    // firstMark indexes the array shared by all units, but the marks themselves stay relative to
    // their own unit's block.
    d.firstMark = static_cast<uint32_t>(db.marks.size());
    d.markCount = static_cast<uint32_t>(u.marks.size());
    for (double m : u.marks) db.marks.push_back(static_cast<float>(m));
    for (float s : u.samples) {
      db.samples.push_back(
          static_cast<int16_t>(std::clamp(std::lround(s * scale), -32767L, 32767L)));
    }
    db.diphones.push_back(d);
  }
  char info[200];
  std::snprintf(info, sizeof info,
                "pt-br diphone voice rendered from espeak-ng %s, F0 %.2f Hz, %zu phonemes, "
                "%zu diphones",
                espeak_Info(nullptr), kRate / period, db.phonemes.size(), db.diphones.size());
  db.info = info;
  db.Index();
  return db;
}

Status WriteDiphoneList(const std::filesystem::path& file, const phosynth::VoiceDatabase& db) {
  std::filesystem::path part = file;
  part += ".part";
  std::ofstream out(part, std::ios::binary | std::ios::trunc);
  out << "; Diphones of the pt-br voice (first and second phoneme of each unit).\r\n";
  out << "; Written by the voice builder together with the database.\r\n";
  for (const auto& d : db.diphones) {
    out << db.phonemes[d.left] << ' ' << db.phonemes[d.right] << "\r\n";
  }
  out.close();
  // Closing first flushes the stream, so this test also catches a write that fails late. The old
  // list is replaced only by the rename, after everything was written.
  if (!out) return Error{"cannot write " + file.string()};
  std::error_code ec;
  std::filesystem::rename(part, file, ec);
  if (ec) return Error{"cannot write " + file.string() + ": " + ec.message()};
  return Ok();
}

}  // namespace

Status RenderEngineVoice(const EngineVoiceOptions& o) {
  auto voice = EspeakSession::StartFlat(o.work, kEspeakPitch, kEspeakRate);
  if (!voice) return Error{voice.error()};
  // The flat source's period, measured on a long vowel.
  const auto vowel = Speak(*voice, "_:'a:_:");
  const double period = PeriodNear(vowel, kRate / kExpectedF0);
  if (period <= 0) return Error{"the flat voice has no steady pitch"};

  const auto phones = PhoneSet();
  std::vector<Unit> units;
  std::vector<std::string> failed;
  for (size_t i = 0; i < phones.size(); ++i) {
    for (size_t j = 0; j < phones.size(); ++j) {
      Unit unit;
      unit.left = static_cast<int>(i);
      unit.right = static_cast<int>(j);
      if (phones[i].kind == PhoneKind::kSilence && phones[j].kind == PhoneKind::kSilence) {
        // Pause to pause: silence, 20 ms either side of the join.
        const double margin = std::ceil(period) + 2;
        // Built by hand with the same margins as CutUnit. With a margin of 148 the block has 936
        // samples, with start 148, boundary 468 and end 788.
        unit.samples.assign(static_cast<size_t>(2 * margin + 640), 0.0f);
        unit.start = margin, unit.boundary = margin + 320, unit.end = margin + 640;
        unit.fixed_from = unit.boundary;
        units.push_back(std::move(unit));
      } else if (CutUnit(*voice, phones[i], phones[j], period, unit, "") ||
                 CutUnit(*voice, phones[i], phones[j], period, unit, "%") ||
                 CutUnit(*voice, phones[i], phones[j], period, unit, "-")) {
        units.push_back(std::move(unit));
      } else {
        failed.push_back(phones[i].name + "-" + phones[j].name);
      }
    }
  }
  // Must come before Assemble, which takes its scale from the peak after these gains; they can
  // double a sample.
  EvenLevels(units, phones.size(), period);
  const auto db = Assemble(units, period);
  if (std::string reason = phosynth::SaveDatabase(o.database, db); !reason.empty()) {
    return Error{reason};
  }
  if (Status s = WriteDiphoneList(o.diphone_list, db); !s) return s;

  const std::filesystem::path missing = o.work / "missing-diphones.txt";
  // Written on each run, so an empty report means that no pair failed.
  std::ofstream report(missing);
  for (const auto& f : failed) report << f << "\n";
  std::printf("voice: F0 %.2f Hz, %zu diphones, %zu not rendered (see %s)\n", kRate / period,
              db.diphones.size(), failed.size(), missing.c_str());
  return Ok();
}

}  // namespace zb::voices
