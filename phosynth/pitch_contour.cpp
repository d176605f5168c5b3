/*
 * Keeps pitch targets and breaks in time-ordered queues and interpolates within one contour at a
 * time. Add tags a target with the number of the open contour, Break closes that contour, and At
 * considers only targets tagged with the contour of the time asked for. DropBefore trims both
 * queues and raises firstContour_ in step, so the tags already stored stay valid.
 */
#include "phosynth/pitch_contour.h"

#include <algorithm>

namespace zb::phosynth {

int64_t PitchContour::ContourOf(double time) const {
  // Counts the breaks at or before the time, so a break belongs to the contour after it: with one
  // at 2000, time 1999 is in contour 0 and 2000 in contour 1.
  auto it = std::upper_bound(breaks_.begin(), breaks_.end(), time);
  return firstContour_ + (it - breaks_.begin());
}

void PitchContour::Add(double time, double hertz) {
  const int64_t contour = firstContour_ + static_cast<int64_t>(breaks_.size());
  if (!breaks_.empty()) time = std::max(time, breaks_.back());
  if (!points_.empty() && points_.back().contour == contour) {
    time = std::max(time, points_.back().time);
  }
  points_.push_back({time, hertz, contour});
}

void PitchContour::Break(double time) {
  if (!breaks_.empty()) time = std::max(time, breaks_.back());
  breaks_.push_back(time);
}

double PitchContour::At(double time) const {
  const int64_t contour = ContourOf(time);
  auto first = std::find_if(points_.begin(), points_.end(),
                            [&](const Point& p) { return p.contour == contour; });
  if (first == points_.end()) return default_;
  auto last = first;
  while (last + 1 != points_.end() && (last + 1)->contour == contour) ++last;
  if (time <= first->time) return first->hertz;
  if (time >= last->time) return last->hertz;
  // The checks above leave a time strictly between first and last, so both neighbours exist.
  // Targets of 100 at 1000 and 200 at 3000 give 100 + 100 * 500 / 2000 = 125 at 1500.
  auto after =
      std::upper_bound(first, last + 1, time, [](double t, const Point& p) { return t < p.time; });
  auto before = after - 1;
  const double span = after->time - before->time;
  if (span <= 0) return after->hertz;
  return before->hertz + (after->hertz - before->hertz) * (time - before->time) / span;
}

double PitchContour::SettledUntil() const {
  const int64_t open = firstContour_ + static_cast<int64_t>(breaks_.size());
  double settled = breaks_.empty() ? -1 : breaks_.back();
  if (!points_.empty() && points_.back().contour == open) {
    settled = std::max(settled, points_.back().time);
  }
  return settled;
}

void PitchContour::DropBefore(double time) {
  // A point is still needed while it is the last one before `time` in its
  // contour, or the contour lies after `time`.
  while (points_.size() >= 2 && points_[0].contour == points_[1].contour &&
         points_[1].time <= time) {
    points_.pop_front();
  }
  const int64_t current = ContourOf(time);
  while (!points_.empty() && points_.front().contour < current) points_.pop_front();
  while (!breaks_.empty() && breaks_.front() <= time && firstContour_ + 1 <= current) {
    breaks_.pop_front();
    // Makes up for the removed break, so ContourOf still returns the same number for later times.
    ++firstContour_;
  }
}

void PitchContour::Clear() {
  points_.clear();
  breaks_.clear();
  firstContour_ = 0;
}

}  // namespace zb::phosynth
