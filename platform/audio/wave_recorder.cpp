/*
 * Brings played blocks to the file's format and keeps the WAV file readable after each one.
 * PcmConverter::Convert turns samples into floats from -1 to just under 1 and back into bytes;
 * Keep appends these bytes and has WriteHeader rewrite the 44 bytes at the front. Create must
 * leave the WAV stream at its end, because Keep writes wherever the stream stands. data_bytes_
 * grows only after samples were written and flushed, and both the header and the length to cut
 * back to come from it. The WAV file and the log fail separately, so one can go on without the
 * other.
 */
#include "platform/audio/wave_recorder.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <system_error>

#include "platform/system/files.h"

namespace zb::platform {
namespace {

// index counts samples, not frames, so callers multiply by the channels. 8-bit samples are
// unsigned around 128: 200 gives 72 / 128 = 0.5625. Other widths are read as 16 bits, low byte
// first, and the cast restores the sign: 0x00 0x80 gives -32768, thus -1.0.
float Decode(const WaveFormat& f, std::span<const uint8_t> in, size_t index) {
  if (f.bits == 8) return (static_cast<int>(in[index]) - 128) / 128.0f;
  const auto v = static_cast<int16_t>(in[2 * index] | (in[2 * index + 1] << 8));
  return v / 32768.0f;
}

// Clamping comes before the narrowing because rounding can leave the range: the 16-bit sample
// 32767 becomes 127.996 in 8-bit steps, rounds to 128 and gives 256, which would wrap to 0 instead
// of staying at 255.
void Encode(const WaveFormat& f, float x, std::vector<uint8_t>& out) {
  if (f.bits == 8) {
    const long v = std::lround(x * 128.0f) + 128;
    out.push_back(static_cast<uint8_t>(std::clamp(v, 0L, 255L)));
    return;
  }
  const long v = std::clamp(std::lround(x * 32768.0f), -32768L, 32767L);
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// The C library's descriptor calls, named differently on Windows.
std::FILE* OpenStream(int fd) {
#if defined(_WIN32)
  // In text mode Windows would write each 0x0A byte of the samples as two bytes.
  if (::_setmode(fd, _O_BINARY) < 0) return nullptr;
  return ::_fdopen(fd, "wb");
#else
  // Unlike fopen, fdopen with "w" does not empty the file, so the first bytes already in it stay.
  return ::fdopen(fd, "wb");
#endif
}

void CloseDescriptor(int fd) {
#if defined(_WIN32)
  ::_close(fd);
#else
  ::close(fd);
#endif
}

bool CutFile(std::FILE* f, uint64_t size) {
#if defined(_WIN32)
  return ::_chsize_s(::_fileno(f), static_cast<long long>(size)) == 0;
#else
  return ::ftruncate(::fileno(f), static_cast<off_t>(size)) == 0;
#endif
}

// Low byte first, whatever the machine's own order: 11025 (0x2B11) is stored as 0x11 0x2B 0 0.
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

void PcmConverter::Convert(const WaveFormat& from, std::span<const uint8_t> in,
                           const WaveFormat& to, std::vector<uint8_t>& out) {
  out.clear();
  const size_t frames = in.size() / from.BlockAlign();
  // Equal formats are copied byte for byte, less a trailing partial frame, and leave the stream
  // position untouched.
  if (from == to) {
    out.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(frames * from.BlockAlign()));
    return;
  }
  // A new source format starts a new stream: positions counted at the old rate mean nothing at the
  // new one.
  if (!from_ || !(*from_ == from)) {
    from_ = from;
    in_frames_ = 0;
    out_frames_ = 0;
    last_.assign(to.channels, 0.0f);
  }
  // The frames in the channels of the target.
  std::vector<float> x(frames * to.channels);
  for (size_t i = 0; i < frames; ++i) {
    if (from.channels == to.channels) {
      for (size_t c = 0; c < to.channels; ++c)
        x[i * to.channels + c] = Decode(from, in, i * to.channels + c);
    } else if (from.channels == 1) {
      const float v = Decode(from, in, i);
      for (size_t c = 0; c < to.channels; ++c) x[i * to.channels + c] = v;
    } else {
      // Reached only with two source channels and one target channel, so frame i is the pair of
      // samples at 2 * i.
      x[i] = (Decode(from, in, 2 * i) + Decode(from, in, 2 * i + 1)) / 2.0f;
    }
  }
  if (from.rate == to.rate) {
    for (float v : x) Encode(to, v, out);
    return;
  }
  // Output frame k lies at input position k * from / to, between two input
  // frames; it is made once both are known, so the last one of a block
  // waits for the next block.
  const uint64_t total_in = in_frames_ + frames;
  // One remembered frame is enough: the loop below stops at a k whose left neighbour is at the
  // earliest the last frame read, which the next block finds in last_.
  auto frame_value = [&](uint64_t global, size_t c) {
    if (global < in_frames_) return last_[c];
    return x[(global - in_frames_) * to.channels + c];
  };
  uint64_t k = out_frames_;
  for (;; ++k) {
    const uint64_t i = k * from.rate / to.rate;
    const uint64_t rest = k * from.rate % to.rate;
    // A frame exactly on an input frame needs no right neighbour. From 11025 to 22050 with two
    // frames read, k = 2 gives i = 1, rest 0 and is made; k = 3 gives i = 1, rest 11025, needs
    // frame 2 and waits.
    if (!(i + 1 < total_in || (rest == 0 && i < total_in))) break;
    const float frac = static_cast<float>(rest) / static_cast<float>(to.rate);
    for (size_t c = 0; c < to.channels; ++c) {
      const float a = frame_value(i, c);
      // With rest 0, frame i + 1 may not have been read yet, so it must not be fetched.
      const float b = rest == 0 ? a : frame_value(i + 1, c);
      Encode(to, a + (b - a) * frac, out);
    }
  }
  // An empty block has no last frame, and frames - 1 would wrap around.
  if (frames > 0) {
    out_frames_ = k;
    in_frames_ = total_in;
    for (size_t c = 0; c < to.channels; ++c) last_[c] = x[(frames - 1) * to.channels + c];
  }
}

namespace {

// The file put in place whole with its first bytes, open for what follows.
WaveRecorder::File StartFile(const std::filesystem::path& file, std::string_view first,
                             std::string& why) {
  std::string reason;
  // The reason handed back already names the file, so only the verb is put before it.
  const int fd = StartFileWhole(file, first, reason);
  if (fd < 0) {
    why = "cannot write " + reason;
    return nullptr;
  }
  WaveRecorder::File f(OpenStream(fd));
  if (!f) {
    // No stream took over the descriptor, so it is closed here; otherwise the Closer's fclose does
    // it.
    CloseDescriptor(fd);
    why = "cannot write " + file.string();
  }
  return f;
}

}  // namespace

std::unique_ptr<WaveRecorder> WaveRecorder::Create(const std::filesystem::path& file,
                                                   std::string& why) {
  // A file with no sound yet: the header of the system's own format.
  const WaveFormat f{};
  uint8_t h[44] = {'R', 'I', 'F', 'F', 36, 0, 0,   0,   'W', 'A', 'V', 'E', 'f', 'm', 't',
                   ' ', 16,  0,   0,   0,  1, 0,   0,   0,   0,   0,   0,   0,   0,   0,
                   0,   0,   0,   0,   0,  0, 'd', 'a', 't', 'a', 0,   0,   0,   0};
  Put16(h + 22, f.channels);
  Put32(h + 24, f.rate);
  Put32(h + 28, f.rate * f.BlockAlign());
  Put16(h + 32, static_cast<uint16_t>(f.BlockAlign()));
  Put16(h + 34, f.bits);
  File wav = StartFile(file, std::string_view(reinterpret_cast<const char*>(h), sizeof h), why);
  if (!wav) return nullptr;
  std::filesystem::path log_name = file;
  log_name += ".log";
  File log = StartFile(log_name, "", why);
  if (!log) return nullptr;
  if (std::fseek(wav.get(), 0, SEEK_END) != 0) {
    why = "cannot write " + file.string();
    return nullptr;
  }
  return std::make_unique<WaveRecorder>(std::move(wav), std::move(log), file);
}

// Reads errno, so nothing that may change it can come between the failed call and this one.
void WaveRecorder::Failed(const std::filesystem::path& file) {
  std::fprintf(stderr, "record: cannot write %s: %s; the recording ends here\n",
               file.string().c_str(), std::generic_category().message(errno).c_str());
}

bool WaveRecorder::WriteHeader() {
  // Until the first block fixes it, the header names the system's own format.
  const WaveFormat f = format_.value_or(WaveFormat{});
  uint8_t h[44] = {'R', 'I', 'F', 'F', 0, 0, 0,   0,   'W', 'A', 'V', 'E', 'f', 'm', 't',
                   ' ', 16,  0,   0,   0, 1, 0,   0,   0,   0,   0,   0,   0,   0,   0,
                   0,   0,   0,   0,   0, 0, 'd', 'a', 't', 'a', 0,   0,   0,   0};
  Put32(h + 4, data_bytes_ + 36);
  Put16(h + 22, f.channels);
  Put32(h + 24, f.rate);
  Put32(h + 28, f.rate * f.BlockAlign());
  Put16(h + 32, static_cast<uint16_t>(f.BlockAlign()));
  Put16(h + 34, f.bits);
  Put32(h + 40, data_bytes_);
  // The last seek puts the stream behind the samples again; without it the next block would
  // overwrite the sounds after the header.
  return std::fseek(wav_.get(), 0, SEEK_SET) == 0 &&
         std::fwrite(h, 1, sizeof h, wav_.get()) == sizeof h &&
         std::fseek(wav_.get(), 0, SEEK_END) == 0 && std::fflush(wav_.get()) == 0;
}

void WaveRecorder::LogLine(const std::string& line) {
  // After one failure the log stays silent, so the message appears once.
  if (log_failed_) return;
  if (std::fputs(line.c_str(), log_.get()) < 0 || std::fflush(log_.get()) != 0) {
    log_failed_ = true;
    std::filesystem::path log_name = name_;
    log_name += ".log";
    Failed(log_name);
  }
}

// The line gives the block's own format and size before conversion, and it is logged even when the
// WAV file takes no more samples.
void WaveRecorder::Append(const WaveFormat& format, std::span<const uint8_t> data,
                          std::string_view stream) {
  std::string line = std::to_string(format.rate) + ' ' + std::to_string(format.bits) + ' ' +
                     std::to_string(format.channels) + ' ' + std::to_string(data.size());
  if (!stream.empty()) line += ' ' + std::string(stream);
  LogLine(line + '\n');
  Keep(format, data, converter_);
}

// Through converter_, the loop would be joined to the last played block's final frame, or would
// reset that stream's position if its format differed.
void WaveRecorder::AppendLoop(const WaveFormat& format, std::span<const uint8_t> data) {
  LogLine("loop " + std::to_string(format.rate) + ' ' + std::to_string(format.bits) + ' ' +
          std::to_string(format.channels) + ' ' + std::to_string(data.size()) + '\n');
  // A converter of its own: the blocks' stream goes on where it was.
  PcmConverter converter;
  Keep(format, data, converter);
}

void WaveRecorder::LoopStopped() {
  LogLine("loop stop\n");
}

void WaveRecorder::Keep(const WaveFormat& format, std::span<const uint8_t> data,
                        PcmConverter& converter) {
  // Fixed before converting, so the first block passes through unchanged.
  if (!format_) format_ = format;
  converter.Convert(format, data, *format_, converted_);
  // A WAV file holds at most 4 GB of samples; beyond that only the log grows.
  if (wav_failed_ || converted_.size() > 0xFFFFFFFFu - 36 - data_bytes_) return;
  const bool written =
      std::fwrite(converted_.data(), 1, converted_.size(), wav_.get()) == converted_.size() &&
      std::fflush(wav_.get()) == 0;
  if (written) data_bytes_ += static_cast<uint32_t>(converted_.size());
  if (written && WriteHeader()) return;
  // Cut back to the sounds written whole, their header saying so.
  const int error = errno;
  wav_failed_ = true;
  std::clearerr(wav_.get());
  // Only a partly written block needs cutting. With two sounds of 1000 bytes kept, the file goes
  // back to 44 + 2000 bytes.
  if (!written && CutFile(wav_.get(), 44 + uint64_t{data_bytes_})) {
    WriteHeader();
  }
  errno = error;
  Failed(name_);
}

}  // namespace zb::platform
