// The record device's memory: every block played is appended to one WAV
// file, converted to the format of the first sound, and described by a line
// "rate bits channels bytes" in the file's ".log" companion (followed by the
// stream's name for the sound of a voice stream). A looping sound is
// appended once, as it starts, with the line "loop rate bits channels
// bytes"; the line "loop stop" marks its end. Both files are started afresh
// when the recorder is made, each put in place whole (an empty recording)
// over the old one; the WAV header is kept up to date after every sound, so
// the file is complete whenever the program ends. A write that fails is said
// once on standard error and ends the recording there, the file cut back to
// the sounds written whole.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/wave_out.h"

namespace zb::platform {

// Converts PCM from one format to another: 8 and 16 bits, mono and stereo
// (stereo to mono by the mean), rates by linear interpolation. The position
// between the blocks of one stream is kept, so consecutive blocks join
// without a step.
class PcmConverter {
 public:
  void Convert(const WaveFormat& from, std::span<const uint8_t> in, const WaveFormat& to,
               std::vector<uint8_t>& out);

 private:
  std::optional<WaveFormat> from_;
  uint64_t in_frames_ = 0;   // frames of the stream read so far
  uint64_t out_frames_ = 0;  // frames of the stream written so far
  std::vector<float> last_;  // the stream's last frame, one value per channel
};

class WaveRecorder {
 public:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  using File = std::unique_ptr<std::FILE, Closer>;

  // Refuses a name that stands for anything but a regular file.
  static std::unique_ptr<WaveRecorder> Create(const std::filesystem::path& file, std::string& why);
  WaveRecorder(File wav, File log, std::filesystem::path name)
      : wav_(std::move(wav)), log_(std::move(log)), name_(std::move(name)) {}

  // stream: empty for the wave-out blocks, else the voice stream's name.
  void Append(const WaveFormat& format, std::span<const uint8_t> data,
              std::string_view stream = {});
  void AppendLoop(const WaveFormat& format, std::span<const uint8_t> data);
  void LoopStopped();

 private:
  bool WriteHeader();
  void LogLine(const std::string& line);
  void Failed(const std::filesystem::path& file);
  void Keep(const WaveFormat& format, std::span<const uint8_t> data, PcmConverter& converter);

  File wav_;
  File log_;
  std::filesystem::path name_;
  bool wav_failed_ = false;
  bool log_failed_ = false;
  std::optional<WaveFormat> format_;  // the file's, fixed by the first block
  uint32_t data_bytes_ = 0;
  PcmConverter converter_;
  std::vector<uint8_t> converted_;
};

}  // namespace zb::platform
