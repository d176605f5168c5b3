#include "phosynth/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace zb::phosynth {
namespace {

// Pitch outside this range is held at its edge: grains would no longer
// overlap below it, and would be shorter than a formant's ringing above.
constexpr double kMinHertz = 40;
constexpr double kMaxHertz = 600;
constexpr int64_t kNoBreak = std::numeric_limits<int64_t>::max();
constexpr uint32_t kNoiseSeed = 12345;

}  // namespace

Synthesizer::Synthesizer(VoiceDatabase db)
    : db_(std::move(db)),
      period_(db_.period),
      window_(static_cast<int>(std::lround(db_.period))),
      contour_(db_.F0()),
      noise_(kNoiseSeed) {
  silence_ = db_.PhonemeIndex("_");
}

Synthesizer::Outcome Synthesizer::AddPhoneme(std::string_view symbol, double milliseconds,
                                             std::span<const PitchTarget> targets) {
  Outcome outcome;
  int phoneme = db_.PhonemeIndex(symbol);
  if (phoneme < 0) {
    outcome.problem = Problem::kUnknownPhoneme;
    outcome.detail = "unknown phoneme \"" + std::string(symbol) + "\"";
    phoneme = silence_;
  }
  Append(phoneme, milliseconds, targets, outcome.problem == Problem::kNone ? &outcome : nullptr);
  return outcome;
}

void Synthesizer::AddSilence(double milliseconds) {
  Append(silence_, milliseconds, {}, nullptr);
}

void Synthesizer::Append(int phoneme, double milliseconds, std::span<const PitchTarget> targets,
                         Outcome* outcome) {
  Phone phone;
  phone.phoneme = phoneme;
  phone.start = end_;
  writtenMs_ += milliseconds;
  // Ends are rounded from the running total, so lengths never drift.
  end_ = std::llround(writtenMs_ * db_.sampleRate / 1000.0);
  phone.length = end_ - phone.start;

  if (open_) {
    Phone& previous = phones_.back();
    const int unit = db_.Find(previous.phoneme, phoneme);
    if (unit >= 0) {
      previous.rightUnit = phone.leftUnit = unit;
    } else {
      previous.rightUnit = db_.Find(previous.phoneme, silence_);
      phone.leftUnit = db_.Find(silence_, phoneme);
      if (outcome && previous.phoneme >= 0 && phoneme >= 0) {
        outcome->problem = Problem::kMissingDiphone;
        outcome->detail = "the voice has no diphone " + db_.phonemes[previous.phoneme] + "-" +
                          db_.phonemes[phoneme];
      }
    }
    SetSplit(previous);
  } else {
    phone.leftUnit = db_.Find(silence_, phoneme);
  }
  phones_.push_back(phone);
  open_ = true;
  for (const auto& t : targets) {
    contour_.Add(phone.start + t.percent / 100.0 * phone.length, t.hertz);
  }
}

void Synthesizer::SetSplit(Phone& phone) const {
  // The phone's duration is shared between its two halves in proportion to
  // their natural lengths.
  double a = 0, b = 0;
  if (phone.leftUnit >= 0) {
    const auto& d = db_.diphones[phone.leftUnit];
    a = d.end - d.boundary;
  }
  if (phone.rightUnit >= 0) {
    const auto& d = db_.diphones[phone.rightUnit];
    b = d.boundary - d.start;
  }
  if (a + b <= 0) a = b = 1;
  phone.split = phone.start + std::llround(phone.length * a / (a + b));
}

void Synthesizer::Flush() {
  if (open_) {
    Phone& last = phones_.back();
    last.rightUnit = db_.Find(last.phoneme, silence_);
    SetSplit(last);
    open_ = false;
  }
  if (breaks_.empty() || breaks_.back() < end_) {
    breaks_.push_back(end_);
    contour_.Break(static_cast<double>(end_));
  }
}

void Synthesizer::Reset() {
  phones_.clear();
  cursor_ = 0;
  open_ = false;
  writtenMs_ = 0;
  end_ = 0;
  breaks_.clear();
  contour_.Clear();
  nextGrain_ = 0;
  out_.clear();
  outBase_ = 0;
  readPos_ = 0;
  noise_ = kNoiseSeed;
}

Synthesizer::Source Synthesizer::SourceAt(const Phone& phone, int64_t time) const {
  Source s;
  if (time < phone.split) {
    // First half of the phone: the right half of the diphone into it.
    s.unit = phone.leftUnit;
    if (s.unit < 0) return s;
    const auto& d = db_.diphones[s.unit];
    const double out = static_cast<double>(phone.split - phone.start);
    const double natural = d.end - d.boundary;
    s.stretch = natural > 0 ? out / natural : 1;
    s.position = d.boundary + (time - phone.start) * natural / out;
    return s;
  }
  // Second half: the left half of the diphone out of it. Its fixed tail (a
  // stop's release) keeps its natural speed while there is room for it.
  s.unit = phone.rightUnit;
  if (s.unit < 0) return s;
  const auto& d = db_.diphones[s.unit];
  const double out = static_cast<double>(phone.End() - phone.split);
  const double local = static_cast<double>(time - phone.split);
  const double stretchable = d.fixedFrom - d.start;
  const double fixed = d.boundary - d.fixedFrom;
  if (out > fixed && stretchable > 0) {
    const double room = out - fixed;
    s.stretch = room / stretchable;
    s.position = local < room ? d.start + local / s.stretch : d.fixedFrom + (local - room);
  } else {
    const double natural = stretchable + fixed;
    s.stretch = natural > 0 ? out / natural : 1;
    s.position = d.start + (natural > 0 ? local / s.stretch : 0);
  }
  return s;
}

int64_t Synthesizer::Horizon() const {
  int64_t h = breaks_.empty() ? 0 : breaks_.back();
  if (open_) {
    // The last phone lacks its second diphone, and the pitch beyond the last
    // target of an open utterance is not known yet.
    const double settled = contour_.SettledUntil();
    const int64_t pitch = settled < 0 ? 0 : static_cast<int64_t>(std::floor(settled));
    h = std::max(h, std::min(phones_.back().start, pitch));
  }
  return h;
}

int64_t Synthesizer::Final() const {
  // Samples before the next grain's window are complete; so is everything
  // before the last flush that the next grain has passed.
  int64_t final = static_cast<int64_t>(std::floor(nextGrain_)) - window_.Half() - 1;
  for (int64_t b : breaks_) {
    if (b <= nextGrain_) final = std::max(final, b);
  }
  return std::clamp(final, readPos_, end_);
}

double Synthesizer::PlaceGrain(double time) {
  const int64_t at = std::llround(time);
  const double hop = period_ / 2;
  while (cursor_ + 1 < phones_.size() && phones_[cursor_].End() <= at) ++cursor_;
  if (phones_.empty() || at >= phones_[cursor_].End() || at < phones_[cursor_].start) return hop;

  int64_t from = 0, to = kNoBreak;
  for (int64_t b : breaks_) {
    if (b <= at) from = b;
    if (b > at) {
      to = b;
      break;
    }
  }
  const double hertz = std::clamp(contour_.At(time), kMinHertz, kMaxHertz);
  const double outPeriod = db_.sampleRate / hertz;
  const Source s = SourceAt(phones_[cursor_], at);
  if (s.unit < 0) return hop;

  const auto& d = db_.diphones[s.unit];
  const std::span<const int16_t> block(db_.samples.data() + d.offset, d.size);
  const std::span<const float> marks(db_.marks.data() + d.firstMark, d.markCount);
  // Grow the output to hold this grain.
  const int64_t need = at + window_.Half() + 1 - outBase_;
  if (need > static_cast<int64_t>(out_.size())) out_.resize(need, 0.0f);
  const OutputSpan out{out_, outBase_};

  auto after = std::lower_bound(marks.begin(), marks.end(), s.position);
  double nearest = std::numeric_limits<double>::infinity();
  if (after != marks.end()) nearest = *after;
  if (after != marks.begin() &&
      std::fabs(*(after - 1) - s.position) < std::fabs(nearest - s.position)) {
    nearest = *(after - 1);
  }
  if (std::fabs(nearest - s.position) <= 0.75 * period_) {
    // Voiced: the grain of the nearest pitch mark, one output period on.
    // Scaling by the root of the period ratio keeps the loudness when the
    // pitch changes.
    const float gain = static_cast<float>(std::sqrt(outPeriod / period_));
    AddGrain(block, std::lround(nearest), window_, gain, out, at, from, to);
    return outPeriod;
  }
  // Unvoiced: grains at half-period steps taken at the mapped position,
  // aligned to the output's samples so that unstretched grains line up
  // exactly; when the part is stretched they wander a little so no grain
  // repeats audibly.
  const bool wander = s.stretch > 1.05;
  double offset = s.position - time;
  if (wander) {
    noise_ = noise_ * 1664525u + 1013904223u;
    offset += ((noise_ >> 8) / double(1 << 24) - 0.5) * hop;
  }
  const long centre = static_cast<long>(at + std::llround(offset));
  // The grains m apart read the source hop x (1 / stretch - 1) x m samples
  // apart (at random, once they wander): their gain keeps the noise's
  // power whatever the stretch.
  std::array<double, 4> rho = {1, 0, 0, 0};
  if (!wander) {
    const double lag = s.stretch > 0 ? hop * (1 / s.stretch - 1) : 0;
    for (int m = 1; m < 4; ++m) {
      rho[m] = SourceCorrelation(block, centre, window_.Half(), std::lround(m * lag));
    }
  }
  AddGrain(block, centre, window_, UnvoicedGain(window_, hop, rho), out, at, from, to);
  return hop;
}

void Synthesizer::Generate(int64_t wanted) {
  const int64_t horizon = Horizon();
  while (nextGrain_ < horizon && Final() < readPos_ + wanted) {
    double next = nextGrain_ + PlaceGrain(nextGrain_);
    // An utterance's grains start at its own beginning.
    for (int64_t b : breaks_) {
      if (b > nextGrain_ && b < next) {
        next = static_cast<double>(b);
        break;
      }
    }
    nextGrain_ = next;
  }
}

size_t Synthesizer::Read(std::span<float> out) {
  if (out.empty()) return 0;
  Generate(static_cast<int64_t>(out.size()));
  const int64_t ready = Final() - readPos_;
  const size_t n = static_cast<size_t>(std::min<int64_t>(ready, out.size()));
  for (size_t i = 0; i < n; ++i) {
    const int64_t index = readPos_ + static_cast<int64_t>(i) - outBase_;
    out[i] = index < static_cast<int64_t>(out_.size()) ? out_[index] : 0.0f;
  }
  readPos_ += static_cast<int64_t>(n);
  Forget();
  return n;
}

void Synthesizer::Forget() {
  // Output already read.
  const int64_t used = std::min<int64_t>(readPos_ - outBase_, out_.size());
  if (used > 8192) {
    out_.erase(out_.begin(), out_.begin() + used);
    outBase_ += used;
  }
  // Phones, targets and flushes the next grain no longer reaches.
  while (cursor_ > 0 && phones_.front().End() < nextGrain_ - window_.Half()) {
    phones_.pop_front();
    --cursor_;
  }
  contour_.DropBefore(nextGrain_);
  while (breaks_.size() >= 2 && breaks_[1] <= nextGrain_) breaks_.pop_front();
}

}  // namespace zb::phosynth
