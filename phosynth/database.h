// The voice database: diphone units cut from recordings at the phones'
// steady middles, with their pitch marks, in one file of our own format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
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

// Samples that are read from their file only when they are first needed.
class SampleSource {
 public:
  virtual ~SampleSource() = default;
  // Makes samples [offset, offset + count) hold the file's samples.
  virtual void Load(size_t offset, size_t count) const = 0;
};

// The voice's samples: owned (a voice being built, an old file) or kept in
// memory that `keeper` holds (the mapped file, or samples read as they are
// needed from `source`); all read alike. A change to kept samples first
// copies them.
class SampleStore {
 public:
  SampleStore() = default;
  SampleStore(std::shared_ptr<const void> keeper, std::span<const int16_t> samples,
              std::shared_ptr<const SampleSource> source = {})
      : keeper_(std::move(keeper)), mapped_(samples), source_(std::move(source)) {}

  // Samples read on demand are read now; others are always there.
  void Require(size_t offset, size_t count) const {
    if (source_) source_->Load(offset, count);
  }

  size_t size() const { return View().size(); }
  bool empty() const { return View().empty(); }
  const int16_t* data() const { return View().data(); }
  const int16_t& operator[](size_t i) const { return View()[i]; }
  const int16_t* begin() const { return data(); }
  const int16_t* end() const { return data() + size(); }
  // Whether the samples are kept where the file's loading put them.
  bool mapped() const { return keeper_ != nullptr; }
  // Whether they are read from the file only as they are needed.
  bool on_demand() const { return source_ != nullptr; }

  void push_back(int16_t sample) {
    Own();
    owned_.push_back(sample);
  }
  void assign(size_t count, int16_t sample) {
    Drop();
    owned_.assign(count, sample);
  }
  void assign(std::vector<int16_t> samples) {
    Drop();
    owned_ = std::move(samples);
  }

 private:
  std::span<const int16_t> View() const { return keeper_ ? mapped_ : std::span(owned_); }
  void Own();
  void Drop() {
    keeper_.reset();
    source_.reset();
    mapped_ = {};
  }

  std::vector<int16_t> owned_;
  std::shared_ptr<const void> keeper_;
  std::span<const int16_t> mapped_;
  std::shared_ptr<const SampleSource> source_;
};

struct VoiceDatabase {
  std::string info;  // a line describing the voice
  uint32_t sampleRate = 16000;
  float period = 0;  // the recording's pitch period in samples (flat F0)
  std::vector<std::string> phonemes;
  std::vector<Diphone> diphones;
  std::vector<float> marks;
  SampleStore samples;

  // Builds the lookup tables; LoadDatabase calls it.
  void Index();
  // Index of a phoneme by name (its own name or a clone), -1 when unknown.
  int PhonemeIndex(std::string_view name) const;
  // Index of the diphone left-right, -1 when the voice lacks it. The
  // diphone's samples are there once it has been found.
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

enum class SampleLoading {
  // The file is mapped; the samples of a file written by SaveDatabase are
  // used in place, so every sample can be read at once.
  kMapped,
  // The tables before the samples are read in one read; each unit's
  // samples are read into their place when Find first gives the unit, so a
  // voice costs memory only for the units it speaks (a mapped file would
  // bring in its pages in large blocks).
  kOnDemand,
};

// Reads a database file; throws std::runtime_error naming what is wrong,
// which the library's entry points turn into an error code and its text.
// Only a regular file of at most 256 MiB is read (a FIFO, a device or a
// folder is refused before any read, without waiting), its magic number is
// checked first and its tables against its size, and a read that fails or
// ends early fails the load. Nothing is read byte by byte and no sample is
// copied twice.
VoiceDatabase LoadDatabase(const std::filesystem::path& file,
                           SampleLoading loading = SampleLoading::kMapped);
// The same from a whole file's bytes in memory; everything is copied.
VoiceDatabase ParseDatabase(std::span<const std::byte> file);
// Writes one, put in place whole: the old file stays until the new one is
// written, synced and closed. The reason it could not be written, naming
// the file; empty on success.
[[nodiscard]] std::string SaveDatabase(const std::filesystem::path& file, const VoiceDatabase& db);

}  // namespace zb::phosynth
