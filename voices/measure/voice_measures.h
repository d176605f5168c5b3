// Measures of a rendered voice: how far its pitch is from the flat pitch it
// was meant to have, and how much the spectrum jumps where two units join
// compared with two neighbouring periods inside one unit.
#pragma once

#include <span>
#include <vector>

namespace zb::voices {

// F0 in Hz of each voiced frame of a sound, from a low-passed copy (the
// fundamental without the first formant's long ringing) with a short
// window of two expected periods, hopping one period; unvoiced frames are
// left out. The search runs from 0.7 to 1.4 times expected_hz.
std::vector<double> TrackF0(std::span<const float> x, int rate, double expected_hz);

// Level in dB of 16 bands from 100 Hz to 4 kHz of the frame of two periods
// centred on centre, Hann-windowed. Empty when the frame is quieter than
// -45 dB or does not fit in x.
std::vector<double> BandLevels(std::span<const float> x, int rate, long centre, double period);

// Mean absolute difference in dB between two band levels.
double SpectralDistance(const std::vector<double>& a, const std::vector<double>& b);

// A stretch of a sound, in milliseconds from its start.
struct Stretch {
  double start_ms = 0;
  double duration_ms = 0;
};

// The level in dB of full scale of the middle halves of the stretches taken
// together (their mean power), away from the transitions at their edges;
// kNoLevel when no sample of x lies in them.
inline constexpr double kNoLevel = -200;
double StretchLevel(std::span<const float> x, int rate, const std::vector<Stretch>& stretches);

// The power between lo_hz and hi_hz against the whole power of the middle
// halves of the stretches, in dB, from Hann-windowed frames of 512 samples
// (a stretch's middle half shorter than a frame gives one frame around its
// centre); kNoLevel when there is no frame or no power.
double BandShare(std::span<const float> x, int rate, const std::vector<Stretch>& stretches,
                 double lo_hz, double hi_hz);

// The q-quantile (0..1) of values; 0 for none.
double Quantile(std::vector<double> values, double q);

}  // namespace zb::voices
