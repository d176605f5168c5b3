// The diphone synthesizer's OutputBuffer: 64000 bytes, a 44-byte WAV header
// followed by the gathered 8-bit mono samples at 11025 a second. When the
// next piece would not fit, what is gathered is played and waited for, so
// a sound of any length passes through the one buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zb::diphone {

inline constexpr size_t kOutputBufferSize = 64000;
inline constexpr uint32_t kDiphoneRate = 11025;
inline constexpr uint8_t kSilentSample = 128;

class OutputBuffer {
 public:
  // Allocates the buffer (and the room a letter recording is read into).
  OutputBuffer();

  // The most sample bytes the buffer holds at once (64000 less the header).
  static constexpr size_t DataRoom();

  void Clear() { fill_ = kHeaderSize; }

  // Makes room for k more bytes: when fill + k reaches 64000, plays what is
  // gathered, then waits while speech is busy.
  void EnsureRoom(size_t k);
  // The k free bytes at the fill position, k at most DataRoom(); call
  // EnsureRoom(k) first. Commit then counts the bytes actually written.
  std::span<uint8_t> FreeBytes(size_t k);
  void Commit(size_t n);

  // Appends bytes, after making room for them.
  void Append(std::span<const uint8_t> bytes);
  // n div 100 blocks of 100 silent bytes, each after making room for it.
  void AppendSilence(int64_t n);
  // 300 bytes of noise from 88 to 167, drawn from the process's generator.
  void AppendNoise();

  // Plays the gathered samples as one WAV image and waits until they have
  // been heard or a key stopped them; then the buffer is empty.
  void Flush();

  // A DataRoom()-sized area outside the buffer, for reading a recording
  // before it is known how much of it there is.
  std::span<uint8_t> Scratch() { return scratch_; }

 private:
  static constexpr size_t kHeaderSize = 44;
  std::vector<uint8_t> bytes_;
  std::vector<uint8_t> scratch_;
  // The next free byte; 44 when no samples are gathered.
  size_t fill_ = kHeaderSize;
};

constexpr size_t OutputBuffer::DataRoom() {
  return kOutputBufferSize - kHeaderSize;
}

}  // namespace zb::diphone
