// Measurements on a carrier recording at 16 kHz: frame levels, voicing and
// pitch marks. The recordings have a flat F0, so one period serves for all.
#pragma once

#include <span>
#include <vector>

namespace zb::voices {

// Zero-phase second-order low-pass (forward and backward): keeps the
// fundamental of a voice and drops the formants' ringing, for pitch tracking.
std::vector<float> LowPass(std::span<const float> x, double cutoff_hz, double rate);

// Level in dB (full scale 1.0) of the window of `window` samples centred on
// each position; -120 for digital silence.
double LevelDb(std::span<const float> x, long centre, int window);

// Per sample: true where the normalised correlation at the period over a
// 10 ms window exceeds 0.7 and the signal is not silent.
std::vector<bool> Voicing(std::span<const float> x, double period);

// Pitch marks of the voiced stretches: a regular grid at the period whose
// phase puts the marks on the peaks of the low-passed wave (one consistent
// rule, so units cut from different carriers line up at their joins).
std::vector<double> PitchMarks(std::span<const float> x, const std::vector<bool>& voiced,
                               double period);

}  // namespace zb::voices
