// The pitch of the output as a function of time: linear between the targets
// of the phoneme lines, across phonemes, and held flat before the first and
// after the last. A flush starts a new contour, so the pitch of one
// utterance never leans towards the next.
#pragma once

#include <cstdint>
#include <deque>

namespace zb::phosynth {

class PitchContour {
 public:
  explicit PitchContour(double defaultHertz) : default_(defaultHertz) {}

  // Targets arrive in time order within a contour (a later one at an
  // earlier time is placed at the time of the last).
  void Add(double time, double hertz);
  // Ends the current contour at `time`; targets added later start a new one.
  void Break(double time);
  // Hertz at `time`; the default when the contour of that time has no target.
  double At(double time) const;
  // The latest time up to which the pitch can no longer change: the last
  // target of the open contour, or the last break; -1 when neither exists.
  double SettledUntil() const;
  // Forgets targets that no time at or after `time` needs.
  void DropBefore(double time);
  void Clear();

 private:
  struct Point {
    double time;
    double hertz;
    int64_t contour;  // which contour between breaks
  };
  std::deque<Point> points_;
  std::deque<double> breaks_;  // contour k covers [breaks_[k-1], breaks_[k])
  int64_t firstContour_ = 0;   // contour number of breaks_.front()'s left side
  double default_;

  int64_t ContourOf(double time) const;
};

}  // namespace zb::phosynth
