#include "voices/builder/carrier.h"

#include <algorithm>
#include <cmath>

#include "voices/builder/signal_analysis.h"

namespace zb::voices {
namespace {

constexpr double kPerMs = 16.0;  // samples per millisecond at 16 kHz
constexpr double kSilentDb = -75;
constexpr double kPauseMargin = 30 * kPerMs;  // silence kept in a unit beside a pause

const PhoneDef& Phone(const char* name) {
  return *FindPhone(name);
}

bool Silent(const std::vector<float>& x, double pos) {
  return LevelDb(x, std::lround(pos), 64) < kSilentDb;
}

}  // namespace

Carrier MakeCarrier(const PhoneDef& x, const PhoneDef& y, const std::string& joiner) {
  Carrier c;
  const PhoneDef& pause = Phone("_");
  c.phones.push_back(&pause);
  // A vowel before a consonant, glide or reduced vowel X, so X has a
  // natural onset; a full vowel may start after the pause.
  if (x.kind != PhoneKind::kSilence && x.kind != PhoneKind::kVowel) {
    c.phones.push_back(&Phone("a"));
  }
  // A reduced vowel right after "a" would fuse with it into a diphthong.
  if (x.kind == PhoneKind::kReduced) c.phones.push_back(&Phone("t"));
  if (x.kind != PhoneKind::kSilence) c.phones.push_back(&x);
  c.left = c.phones.size() - 1;
  if (y.kind != PhoneKind::kSilence) c.phones.push_back(&y);
  c.right = y.kind == PhoneKind::kSilence ? c.phones.size() : c.phones.size() - 1;
  // After Y, a context that keeps Y away from the end of the phrase, where
  // espeak lengthens and cuts off; a reduced vowel is final by nature.
  if (y.kind == PhoneKind::kVowel) {
    c.phones.push_back(&Phone("t"));
    c.phones.push_back(&Phone("@"));
  } else if (y.kind != PhoneKind::kSilence && y.kind != PhoneKind::kReduced) {
    c.phones.push_back(&Phone("a"));
  }
  c.phones.push_back(&pause);

  // Full vowels are stressed: stressed vowels are long and steady.
  for (size_t i = 0; i < c.phones.size(); ++i) {
    const PhoneDef& p = *c.phones[i];
    if (p.kind == PhoneKind::kVowel && (i == c.left || i == c.right)) c.mnemonics += "'";
    // A reduced vowel right after a full one would fuse with it into a
    // diphthong unless marked as a syllable of its own.
    if (i == c.right && p.kind == PhoneKind::kReduced && x.kind == PhoneKind::kVowel) {
      c.mnemonics += "%";
    } else if (i == c.right && i > 0) {
      c.mnemonics += joiner;
    }
    c.mnemonics += p.espeak;
  }
  return c;
}

std::optional<std::vector<PhoneSpan>> LocatePhones(const Carrier& carrier,
                                                   const std::vector<float>& audio,
                                                   const std::vector<PhonemeMark>& events) {
  // espeak closes with extra pause events ("_:", "_"); only the first pause
  // after the last phone counts.
  std::vector<double> starts;
  size_t e = 0;
  for (const PhoneDef* p : carrier.phones) {
    // espeak marks a hiatus after i with an event ";" of its own; it belongs
    // to the phone before.
    while (e < events.size() && events[e].name == ";") ++e;
    if (e + p->events.size() > events.size()) return std::nullopt;
    for (size_t k = 0; k < p->events.size(); ++k) {
      if (events[e + k].name != p->events[k]) return std::nullopt;
    }
    starts.push_back(events[e].millisecond * kPerMs);
    e += p->events.size();
  }

  const size_t n = carrier.phones.size();
  std::vector<PhoneSpan> spans(n);
  for (size_t i = 0; i < n; ++i) spans[i].start = spans[i].burst = starts[i];

  // The sound's first and last audible samples bound the pauses.
  double first = 0, last = static_cast<double>(audio.size());
  while (first < audio.size() && Silent(audio, first)) first += 16;
  while (last > first && Silent(audio, last)) last -= 16;
  spans[n - 1].start = spans[n - 1].burst = std::max(starts[n - 1], last);

  for (size_t i = 1; i + 1 < n; ++i) {
    const PhoneDef& p = *carrier.phones[i];
    PhoneSpan& s = spans[i];
    if (p.kind == PhoneKind::kUnvoicedStop) {
      // Stamped at the release; the silent closure lies before it.
      double pos = starts[i] + 10 * kPerMs;
      const double earliest = std::max(starts[i - 1], starts[i] - 120 * kPerMs);
      while (pos > earliest && !Silent(audio, pos)) pos -= 8;
      if (pos > earliest) {
        double onset = pos, release = pos;
        while (onset > earliest && Silent(audio, onset)) onset -= 8;
        while (release < starts[i + 1] && Silent(audio, release)) release += 8;
        s.start = onset;
        s.burst = release;
      }
    } else if (p.kind == PhoneKind::kVoicedStop) {
      // Stamped at closure onset; the release is the sharpest rise of the
      // high band after the voice bar.
      const long from = std::max(65L, std::lround(starts[i] + 15 * kPerMs));
      const long to = std::min(static_cast<long>(audio.size()), std::lround(starts[i + 1]));
      double best_rise = -1e9;
      for (long pos = from; pos + 64 < to; pos += 8) {
        double before = 0, after = 0;
        for (long k = pos - 64; k < pos; ++k) {
          const double d = audio[k] - audio[k - 1];
          before += d * d;
        }
        for (long k = pos; k < pos + 64; ++k) {
          const double d = audio[k] - audio[k - 1];
          after += d * d;
        }
        const double rise = 10 * std::log10((after + 1e-12) / (before + 1e-12));
        if (rise > best_rise) best_rise = rise, s.burst = pos;
      }
    }
  }

  // A vowel after a stop starts at its first frame near full level (espeak
  // may leave a short silent gap after the aspiration).
  for (size_t i = 1; i + 1 < n; ++i) {
    if (!IsStop(*carrier.phones[i]) || carrier.phones[i + 1]->kind != PhoneKind::kVowel) continue;
    double peak = -120;
    for (double pos = starts[i + 1]; pos < starts[i + 2]; pos += 16) {
      peak = std::max(peak, LevelDb(audio, std::lround(pos), 160));
    }
    for (double pos = std::max(spans[i].burst, starts[i + 1] - 5 * kPerMs); pos < starts[i + 2];
         pos += 8) {
      if (LevelDb(audio, std::lround(pos), 160) > peak - 15) {
        spans[i + 1].start = std::max(pos, spans[i].burst);
        break;
      }
    }
  }

  for (size_t i = 0; i < n; ++i) {
    const PhoneDef& p = *carrier.phones[i];
    PhoneSpan& s = spans[i];
    if (i == 0) {
      s.cut = std::max(0.0, std::min(first, spans[1].start) - kPauseMargin);
    } else if (i == n - 1) {
      s.cut = s.start + kPauseMargin;
    } else if (IsStop(p)) {
      s.cut = (s.start + s.burst) / 2;
    } else {
      s.cut = (s.start + spans[i + 1].start) / 2;
    }
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    if (!(spans[i].cut < spans[i + 1].start && spans[i + 1].start < spans[i + 1].cut)) {
      return std::nullopt;
    }
  }
  return spans;
}

}  // namespace zb::voices
