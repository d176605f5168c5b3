/*
 * Gathers samples behind space kept for a WAV header and plays them whenever the next piece would
 * reach the buffer's end. Every append takes the same path: EnsureRoom may flush, FreeBytes gives
 * the space, and Commit advances fill_, the state they share.
 */
#include "diphone/output_buffer.h"

#include <algorithm>

#include "base/random_draw.h"
#include "sound/wav_header.h"
#include "speech/recorded_voice.h"
#include "speech/waits.h"

namespace zb::diphone {
namespace {
constexpr size_t kSilenceBlock = 100;
constexpr size_t kNoiseBytes = 300;
}  // namespace

// Flush writes the header over the first bytes, so its size must equal the offset at which samples
// start.
static_assert(kWaveHeaderSize == 44);

OutputBuffer::OutputBuffer() : bytes_(kOutputBufferSize, 0), scratch_(DataRoom(), 0) {}

void OutputBuffer::EnsureRoom(size_t k) {
  if (fill_ + k >= kOutputBufferSize) {
    Flush();
    WaitWhileSpeechBusy();
  }
}

std::span<uint8_t> OutputBuffer::FreeBytes(size_t k) {
  // Never past the buffer's end, whatever the caller asked for.
  k = std::min(k, kOutputBufferSize - fill_);
  return std::span(bytes_.data() + fill_, k);
}

void OutputBuffer::Commit(size_t n) {
  // The cap keeps the subtraction in FreeBytes from wrapping around.
  fill_ = std::min(fill_ + n, kOutputBufferSize);
}

void OutputBuffer::Append(std::span<const uint8_t> bytes) {
  // Anything beyond DataRoom() is dropped, not split over two flushes.
  bytes = bytes.first(std::min(bytes.size(), DataRoom()));
  EnsureRoom(bytes.size());
  std::span<uint8_t> into = FreeBytes(bytes.size());
  std::copy_n(bytes.begin(), into.size(), into.begin());
  Commit(into.size());
}

void OutputBuffer::AppendSilence(int64_t n) {
  // The cast keeps the division signed, so a negative n adds nothing; 250 gives two blocks, 200
  // bytes.
  for (int64_t blocks = n / static_cast<int64_t>(kSilenceBlock); blocks > 0; --blocks) {
    EnsureRoom(kSilenceBlock);
    std::span<uint8_t> into = FreeBytes(kSilenceBlock);
    std::fill(into.begin(), into.end(), kSilentSample);
    Commit(into.size());
  }
}

void OutputBuffer::AppendNoise() {
  EnsureRoom(kNoiseBytes);
  std::span<uint8_t> into = FreeBytes(kNoiseBytes);
  for (uint8_t& b : into) b = static_cast<uint8_t>(88 + RandomDraw(80));
  Commit(into.size());
}

void OutputBuffer::Flush() {
  if (fill_ == kHeaderSize) return;
  // The header is rebuilt at each flush because it carries the length of the samples gathered this
  // time.
  MakeWaveHeader(bytes_, static_cast<uint32_t>(fill_ - kHeaderSize), kDiphoneRate, 8, 1);
  PlayWaveAndWait(std::span<const uint8_t>(bytes_.data(), fill_));
  fill_ = kHeaderSize;
}

}  // namespace zb::diphone
