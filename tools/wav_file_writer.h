// A WAV file written as its sound comes, so that no sound is held in memory:
// under a temporary name beside it (FILE.part), its sizes left at zero
// until Commit patches them and renames the file to its own name. Dropped
// without a Commit, the temporary file is removed; a run killed meanwhile
// leaves only FILE.part with empty sizes, never a cut-off FILE that looks
// whole, and an earlier FILE stays as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>

namespace zb::tools {

class StreamedWavFile {
 public:
  StreamedWavFile(std::filesystem::path file, uint32_t rate, uint16_t bits, uint16_t channels);
  ~StreamedWavFile();
  StreamedWavFile(const StreamedWavFile&) = delete;
  StreamedWavFile& operator=(const StreamedWavFile&) = delete;

  // False once the file could not be made or a write failed.
  bool ok() const { return ok_; }
  // Adds samples after those already written.
  void Append(std::span<const uint8_t> samples);
  // Writes the sizes, closes the file and gives it its name; false (and
  // nothing under that name) when any step failed.
  bool Commit();

  static std::filesystem::path TemporaryName(const std::filesystem::path& file);

 private:
  void Discard();

  std::filesystem::path file_;
  std::filesystem::path temporary_;
  std::ofstream out_;
  uint32_t rate_;
  uint16_t bits_;
  uint16_t channels_;
  uint64_t data_size_ = 0;
  bool ok_ = true;
  bool done_ = false;
};

}  // namespace zb::tools
