#include "voices/builder/diphone_voice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <span>

#include "voices/builder/espeak_session.h"
#include "voices/builder/period.h"
#include "voices/builder/recordings.h"
#include "voices/builder/resample.h"
#include "voices/builder/sound_shaping.h"
#include "voices/builder/unit_table.h"
#include "voices/builder/voice_files.h"

namespace fs = std::filesystem;
namespace zb::voices {
namespace {

// espeak-ng's pitch setting and the F0 it gives with a flat voice (N - 9 Hz).
constexpr int kPitchSetting = 119;
constexpr double kExpectedF0 = 110.0;
// One pitch period in the shipped recordings, in samples: the builder
// resamples so that the period is exactly this, so the synthesizer's cuts
// by multiples of 100 bytes keep the phase of a unit's end.
constexpr int kPeriod = 100;
constexpr float kSilenceThreshold = 0.01f;
constexpr size_t kClosureSamples = 275;  // 25 ms before a voiceless burst
constexpr size_t kFadeInSamples = 22;
constexpr size_t kFadeOutSamples = 44;
constexpr size_t kKeepMargin = 88;  // 8 ms
// The silence between a stop's burst and its vowel: 2 ms or more below a
// quarter of the trimming threshold. espeak-ng ends the burst abruptly; it
// is faded out over 3 ms into that silence, and the vowel in over 2 ms.
constexpr float kGapThreshold = kSilenceThreshold / 4;
constexpr size_t kLeastGap = 22;
constexpr size_t kGapFadeOut = 33;
constexpr float kObstruentGain = 2.0f;  // +6 dB
constexpr size_t kObstruentRamp = 110;  // 10 ms back to the vowel's level

// A shaped recording before its final gain.
struct Shaped {
  std::vector<float> sound;
  double level = 0;  // RMS of the loud part, for levelling
};

// RMS over the 10 ms frames that are within 20 dB of the loudest frame.
double ActiveRms(std::span<const float> s) {
  constexpr size_t kFrame = 110;
  std::vector<double> frames;
  for (size_t at = 0; at + kFrame <= s.size(); at += kFrame)
    frames.push_back(Rms(s.subspan(at, kFrame)));
  if (frames.empty()) return Rms(s);
  const double top = *std::max_element(frames.begin(), frames.end());
  double sum = 0;
  int n = 0;
  for (double f : frames) {
    if (f >= top * 0.1) sum += f * f, ++n;
  }
  return n > 0 ? std::sqrt(sum / n) : 0;
}

bool EndsVoiced(const std::vector<std::string>& phonemes) {
  if (phonemes.empty()) return false;
  static const std::vector<std::string> unvoiced = {"p", "t", "k", "f", "s", "S", "x", "tS", "ks"};
  return std::find(unvoiced.begin(), unvoiced.end(), phonemes.back()) == unvoiced.end();
}

// Where phoneme i of a rendering starts, in samples of the resampled sound.
size_t PhonemeStart(const Rendering& r, size_t i, double step) {
  size_t seen = 0;
  for (const auto& p : r.phonemes) {
    if (p.name.empty() || p.name[0] == '_') continue;
    if (seen++ == i) return static_cast<size_t>(p.millisecond * (r.sample_rate / 1000.0) / step);
  }
  return 0;
}

// Resample, trim the silence at both ends, end on the quiet phase of the
// pitch period when the sound ends voiced, and ramp the edges. keep_until,
// when not 0, cuts the sound there first (resampled samples); begin_out
// receives where the kept sound began.
std::vector<float> Shape(const Rendering& r, double step, bool voiced_end, size_t keep_until = 0,
                         size_t* begin_out = nullptr) {
  std::vector<float> s = Resample(Samples(r), step);
  if (keep_until > 0 && keep_until < s.size()) s.resize(keep_until);
  const Extent e = SoundExtent(s, kSilenceThreshold);
  if (e.empty()) return {};
  if (begin_out != nullptr) *begin_out = e.begin;
  // The quietest phase of the period, then within one period of it the end
  // whose cuts by whole periods are quiet too.
  const size_t end =
      voiced_end ? QuietBoundaryEnd(s, e.begin, QuietPhaseEnd(s, e.begin, e.end, kPeriod), kPeriod)
                 : e.end;
  std::vector<float> cut(s.begin() + static_cast<long>(e.begin),
                         s.begin() + static_cast<long>(end));
  FadeIntoGaps(cut, kGapThreshold, kLeastGap, kGapFadeOut, kFadeInSamples);
  FadeIn(cut, kFadeInSamples);
  FadeOut(cut, kFadeOutSamples);
  return cut;
}

// Raises the sound before until by kObstruentGain, ramping down to it.
void RaiseStart(std::vector<float>& sound, size_t until) {
  for (size_t i = 0; i < sound.size() && i < until; ++i) {
    float g = kObstruentGain;
    if (i + kObstruentRamp >= until) {
      g = 1.0f + (kObstruentGain - 1.0f) * static_cast<float>(until - i) / kObstruentRamp;
    }
    sound[i] = std::clamp(sound[i] * g, -1.0f, 1.0f);
  }
}

// The phonemes espeak-ng reports, without its pauses.
std::vector<std::string> Spoken(const Rendering& r) {
  std::vector<std::string> names;
  for (const auto& p : r.phonemes) {
    if (!p.name.empty() && p.name[0] != '_') names.push_back(p.name);
  }
  return names;
}

// A unit's sound: shaped, its leading stops and fricatives raised, the
// closure of a voiceless stop put in front, and its vowel level measured.
Shaped ShapeUnit(const UnitRecipe& recipe, const Rendering& r, double step) {
  Shaped s;
  const bool kept_part = recipe.keep >= 0;
  // espeak-ng stamps a vowel late by a few ms; cut a little before its mark.
  size_t keep_until = 0;
  if (kept_part) {
    const size_t mark = PhonemeStart(r, static_cast<size_t>(recipe.keep), step);
    keep_until = mark > kKeepMargin ? mark - kKeepMargin : 0;
  }
  size_t begin = 0;
  s.sound = Shape(r, step, !kept_part && EndsVoiced(recipe.phonemes), keep_until, &begin);
  if (s.sound.empty()) return s;
  if (recipe.obstruent > 0) {
    size_t until = s.sound.size();  // the whole unit when it is all obstruent
    const auto n = static_cast<size_t>(recipe.obstruent);
    if (n < recipe.phonemes.size() && !kept_part) {
      const size_t vowel = PhonemeStart(r, n, step);
      until = std::min(until, vowel > begin ? vowel - begin : 0);
    }
    RaiseStart(s.sound, until);
  }
  // The vowel fills the end of a unit; its level is what must match at joins.
  if (recipe.stressed >= 0) {
    s.level = Rms(std::span<const float>(s.sound).subspan(s.sound.size() * 6 / 10));
  }
  if (recipe.closure) s.sound.insert(s.sound.begin(), kClosureSamples, 0.0f);
  return s;
}

// Brings every vowel to the median vowel level (within +-3 dB, so the
// vowels keep some of their natural differences), then applies one gain for
// all that puts the loud units near full scale without clipping any.
// unit_level receives the mean loudness of the units, for the recordings.
std::vector<Unit> LevelUnits(const std::vector<UnitRecipe>& recipes,
                             const std::vector<Shaped>& shaped, double* unit_level) {
  std::vector<double> levels;
  for (const auto& s : shaped) {
    if (s.level > 0) levels.push_back(s.level);
  }
  std::nth_element(levels.begin(), levels.begin() + static_cast<long>(levels.size() / 2),
                   levels.end());
  const double target = levels.empty() ? 1.0 : levels[levels.size() / 2];
  std::vector<double> gains, peaks;
  for (const auto& s : shaped) {
    const double g = s.level > 0 ? std::clamp(target / s.level, 0.71, 1.41) : 1.0;
    gains.push_back(g);
    peaks.push_back(g * Peak(s.sound));
  }
  std::vector<double> sorted = peaks;
  std::sort(sorted.begin(), sorted.end());
  const double overall = 0.95 / sorted[sorted.size() * 98 / 100];
  std::vector<Unit> units;
  double active = 0;
  for (size_t i = 0; i < shaped.size(); ++i) {
    double g = gains[i] * overall;
    if (peaks[i] * overall > 0.99) g = 0.99 / (peaks[i] / gains[i]);
    units.push_back({recipes[i].name, ToUnsigned8(shaped[i].sound, g)});
    active += ActiveRms(shaped[i].sound) * g;
  }
  *unit_level = active / static_cast<double>(shaped.size());
  return units;
}

// Adds the units joined from two others.
Status AddJoinedUnits(std::vector<Unit>& units) {
  auto find = [&](const std::string& n) {
    return std::find_if(units.begin(), units.end(), [&](const Unit& u) { return u.name == n; });
  };
  for (const JoinedUnit& j : JoinedRecipes()) {
    const auto a = find(j.first), b = find(j.second);
    if (a == units.end() || b == units.end())
      return Error{j.name + " joins units that do not exist"};
    Unit u{j.name, a->samples};
    const std::vector<uint8_t>& second = b->samples;
    u.samples.insert(u.samples.end(), second.begin(), second.end());
    units.push_back(std::move(u));
  }
  return Ok();
}

// The rendering context every unit and recording shares.
struct Renderer {
  EspeakSession& espeak;
  double step;  // input samples per output sample
};

// Renders one inventory; gives back the mean loudness of its units, for the
// recordings.
Result<double> BuildInventory(Renderer& r, const std::string& name, int wpm,
                              const fs::path& folder) {
  r.espeak.SetWordsPerMinute(wpm);
  const std::vector<UnitRecipe> recipes = InventoryRecipes();
  std::vector<Shaped> shaped;
  // Every unit that fails is named, not only the first.
  std::string problems;
  for (const UnitRecipe& recipe : recipes) {
    const Rendering rendering = r.espeak.Speak(PhonemeInput(recipe));
    if (Spoken(rendering) != recipe.phonemes) {
      problems += recipe.name + ": espeak-ng spoke \"" + Joined(Spoken(rendering)) + "\" for \"" +
                  Joined(recipe.phonemes) + "\"\n";
    }
    Shaped s = ShapeUnit(recipe, rendering, r.step);
    if (s.sound.empty()) problems += recipe.name + " is silent\n";
    shaped.push_back(std::move(s));
  }
  if (!problems.empty()) {
    problems.pop_back();
    return Error{problems};
  }

  double unit_level = 0;
  std::vector<Unit> units = LevelUnits(recipes, shaped, &unit_level);
  if (Status joined = AddJoinedUnits(units); !joined) return Error{joined.error()};

  // Every cut by whole periods the synthesizer may make (units of three
  // characters or more) should end quietly; the units where one does not
  // are named. The player fades such an end, so they are reported, not
  // refused.
  size_t promised = 0, loud = 0;
  std::string loud_units;
  for (const Unit& u : units) {
    if (u.name.size() < 3) continue;
    const BoundaryCount c = CheckPeriodBoundaries(std::span<const uint8_t>(u.samples), kPeriod);
    promised += c.promised;
    loud += c.loud;
    if (c.loud > 0) loud_units += " " + u.name;
  }
  std::printf("voice_builder: %s: %zu of %zu period boundaries are not quiet (%.1f %%):%s\n",
              name.c_str(), loud, promised, promised > 0 ? 100.0 * loud / promised : 0.0,
              loud_units.c_str());

  auto inventory = MakeInventory(std::move(units));
  if (!inventory) return Error{"the units of " + name + " do not make an index"};
  if (!WriteFileBytes(folder / (name + ".IND"), inventory->index) ||
      !WriteFileBytes(folder / (name + ".DIF"), inventory->data))
    return Error{"cannot write " + name + " in " + folder.string()};
  std::printf("voice_builder: %s: %zu units, %zu bytes (%.1f s)\n", name.c_str(),
              inventory->index.size() / kIndexRecordSize, inventory->data.size(),
              static_cast<double>(inventory->data.size()) / kShippedRate);
  return unit_level;
}

Status BuildRecordings(Renderer& r, const std::vector<Recording>& list, const fs::path& folder,
                       double level) {
  for (const Recording& rec : list) {
    const Rendering rendering = r.espeak.Speak("[[_:]]" + rec.spoken);
    std::vector<float> s = Shape(rendering, r.step, false);
    if (s.empty()) return Error{rec.file_stem + " is silent"};
    // Words and names as loud as the units, without clipping.
    double g = level / ActiveRms(s);
    g = std::min(g, 0.99 / Peak(s));
    if (!WriteFileBytes(folder / (rec.file_stem + ".wav"),
                        WaveFileBytes(ToUnsigned8(s, g), kShippedRate)))
      return Error{"cannot write " + rec.file_stem};
  }
  std::printf("voice_builder: %zu recordings in %s\n", list.size(), folder.c_str());
  return Ok();
}

}  // namespace

Status RenderDiphoneVoice(DiphoneVoiceOptions o) {
  std::error_code ec;
  o.work = fs::absolute(o.work);
  o.letters = fs::absolute(o.letters);
  o.diphones = fs::absolute(o.diphones);
  for (const auto& dir : {o.work, o.letters, o.diphones}) fs::create_directories(dir, ec);
  auto espeak = EspeakSession::StartFlat(o.work, kPitchSetting, o.words_wpm);
  if (!espeak) return Error{espeak.error()};
  // Measure the period of a long vowel, so that resampling gives exactly
  // kPeriod samples per period whatever F0 espeak-ng makes.
  const Rendering calibration = espeak->Speak("[[_:'a:a:a:a:_:]]");
  const double period = PeriodNear(Samples(calibration), calibration.sample_rate / kExpectedF0);
  if (period <= 0) return Error{"the flat voice has no steady pitch"};
  Renderer renderer{*espeak, period / kPeriod};
  std::printf("voice_builder: F0 %.2f Hz, %.3f input samples per output sample\n",
              calibration.sample_rate / period, renderer.step);

  double level = 0;
  for (const auto& [name, wpm] : o.inventories) {
    const Result<double> l = BuildInventory(renderer, name, wpm, o.diphones);
    if (!l) return Error{l.error()};
    if (level == 0) level = *l;
  }
  if (level == 0) level = 0.25;
  espeak->SetWordsPerMinute(o.words_wpm);
  if (Status s = BuildRecordings(renderer, LetterRecordings(), o.letters, level); !s) return s;
  return BuildRecordings(renderer, WordRecordings(), o.letters, level);
}

}  // namespace zb::voices
