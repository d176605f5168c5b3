// The voice database: diphone units cut from recordings at the phones'
// steady middles, with their pitch marks, in one file of our own format.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zb::phosynth {

// One unit: the second half of its left phone and the first half of its
// right phone. Positions count samples from the start of the unit's block;
// the block holds a margin beyond [start, end) so grains at the edges are
// whole.
struct Diphone {
  uint16_t left = 0;
  uint16_t right = 0;
  uint32_t offset = 0;    // first sample of the block in VoiceDatabase::samples
  uint32_t size = 0;      // samples in the block
  uint32_t start = 0;     // middle of the left phone
  uint32_t boundary = 0;  // where the left phone ends and the right begins
  uint32_t end = 0;       // middle of the right phone
  // [fixedFrom, boundary) keeps its natural speed (a stop's burst and
  // aspiration); the part before it absorbs any change of duration.
  uint32_t fixedFrom = 0;
  uint32_t firstMark = 0;  // index of its first pitch mark in VoiceDatabase::marks
  uint32_t markCount = 0;  // voiced pitch marks, ascending, positions in the block
};

struct VoiceDatabase {
  std::string info;  // a line describing the voice
  uint32_t sampleRate = 16000;
  float period = 0;  // the recording's pitch period in samples (flat F0)
  std::vector<std::string> phonemes;
  std::vector<Diphone> diphones;
  std::vector<float> marks;
  std::vector<int16_t> samples;

  // Builds the lookup tables; LoadDatabase calls it.
  void Index();
  // Index of a phoneme by name (its own name or a clone), -1 when unknown.
  int PhonemeIndex(std::string_view name) const;
  // Index of the diphone left-right, -1 when the voice lacks it.
  int Find(int left, int right) const;
  // Gives a phoneme a new name (the old one is no longer known); false when
  // the old name is unknown or the new one is taken.
  bool Rename(const std::string& from, const std::string& to);
  // Makes `to` a second name of the phoneme `from`.
  bool Clone(const std::string& from, const std::string& to);
  float F0() const { return period > 0 ? sampleRate / period : 0; }

 private:
  std::map<std::string, int, std::less<>> names_;
  std::vector<int32_t> pairs_;  // phonemes x phonemes -> diphone index or -1
};

// Reads a database file; throws std::runtime_error naming what is wrong.
VoiceDatabase LoadDatabase(const std::filesystem::path& file);
// Writes one; throws std::runtime_error when the file cannot be written.
void SaveDatabase(const std::filesystem::path& file, const VoiceDatabase& db);

}  // namespace zb::phosynth
