// The synthesizer proper: phonemes with durations and pitch targets in,
// 16-bit-scale samples out. Each phoneme is made of the second half of the
// diphone that ends in it and the first half of the diphone that starts
// from it; the units are time-scaled and re-pitched by overlap-add of
// pitch-synchronous grains.
//
// Output is produced as soon as it can no longer change: a phoneme needs its
// right neighbour (for its second diphone) and the pitch up to its end (a
// later target, or a flush). Read takes what is ready.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "phosynth/database.h"
#include "phosynth/pho_line.h"
#include "phosynth/pitch_contour.h"
#include "phosynth/psola.h"

namespace zb::phosynth {

class Synthesizer {
 public:
  explicit Synthesizer(VoiceDatabase db);

  const VoiceDatabase& Database() const { return db_; }
  int SampleRate() const { return static_cast<int>(db_.sampleRate); }

  enum class Problem { kNone, kUnknownPhoneme, kMissingDiphone };
  struct Outcome {
    Problem problem = Problem::kNone;
    std::string detail;
  };

  // Appends a phoneme. An unknown symbol is rendered as a pause of its
  // duration. When the voice lacks the diphone from the previous phoneme,
  // the two halves that needed it are taken from the units with a pause
  // (the previous phoneme ends as before a pause, this one starts as after
  // one), or are silent when those are missing too.
  Outcome AddPhoneme(std::string_view symbol, double milliseconds,
                     std::span<const PitchTarget> targets);
  // A pause of the given length, whatever the line asked for.
  void AddSilence(double milliseconds);
  // Everything written so far may be produced; the next phoneme starts a new
  // utterance (after a pause, with a pitch contour of its own).
  void Flush();
  // Up to out.size() samples that are ready; 0 when none are.
  size_t Read(std::span<float> out);
  // Drops all input and output.
  void Reset();

 private:
  struct Phone {
    int phoneme = -1;
    int64_t start = 0;
    int64_t length = 0;
    int64_t split = 0;   // where the first diphone's half gives way to the second's
    int leftUnit = -1;   // diphone (previous, this)
    int rightUnit = -1;  // diphone (this, next)
    int64_t End() const { return start + length; }
  };
  struct Source {
    int unit = -1;
    double position = 0;  // in the unit's block
    double stretch = 1;   // output length over natural length of this part
  };

  void Append(int phoneme, double milliseconds, std::span<const PitchTarget> targets,
              Outcome* outcome);
  void SetSplit(Phone& phone) const;
  Source SourceAt(const Phone& phone, int64_t time) const;
  int64_t Horizon() const;
  int64_t Final() const;
  double PlaceGrain(double time);  // returns the step to the next grain
  void Generate(int64_t wanted);
  void Forget();

  VoiceDatabase db_;
  int silence_ = -1;
  double period_;  // the recording's pitch period, in samples
  GrainWindow window_;
  PitchContour contour_;

  std::deque<Phone> phones_;
  size_t cursor_ = 0;  // phone at the next grain
  bool open_ = false;  // the last phone still waits for its right neighbour
  double writtenMs_ = 0;
  int64_t end_ = 0;             // end of everything written
  std::deque<int64_t> breaks_;  // times of flushes
  double nextGrain_ = 0;
  std::vector<float> out_;  // samples from outBase_ on, being summed
  int64_t outBase_ = 0;
  int64_t readPos_ = 0;
  uint32_t noise_;  // jitter of stretched unvoiced grains
};

}  // namespace zb::phosynth
