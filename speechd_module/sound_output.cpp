/*
 * Cuts a message's samples into blocks and sends them to the server as audio events or to the wave
 * player, testing for quiet before each block. The server path writes and returns without waiting
 * for playback. The device path waits for a free buffer, counts the blocks it hands on and
 * compares that count with the player's queue to tell which marks were reached. Marks are noticed
 * only while Play, Mark or Finish runs, so Finish has to follow the last item.
 */
#include "speechd_module/sound_output.h"

#include <algorithm>

#include "console_link/console_link.h"
#include "sound/wav_player.h"

namespace zb::speechd {
namespace {

// Half a second a block or an event: a mark is never late by more.
constexpr size_t kBlockSamples = kModuleSampleRate / 2;
// How often waits test for quiet, as the player tests for a key.
constexpr uint16_t kPollMs = 10;

// Stops early when each returns false. 20000 samples go out as 8000, 8000 and 4000; an empty span
// makes no call.
template <typename Each>
void InBlocks(std::span<const int16_t> samples, Each each) {
  while (!samples.empty()) {
    const size_t n = std::min(samples.size(), kBlockSamples);
    if (!each(samples.first(n))) return;
    samples = samples.subspan(n);
  }
}

}  // namespace

void ServerOutput::Play(std::span<const int16_t> samples) {
  InBlocks(samples, [this](std::span<const int16_t> block) {
    if (hooks_.quiet()) return false;
    writer_.Write(AudioEvent(block));
    return true;
  });
}

void ServerOutput::Mark(const std::string& name) {
  if (!hooks_.quiet()) hooks_.mark_reached(name);
}

bool ServerOutput::SoundIcon(const std::string& name) {
  if (!hooks_.quiet()) writer_.Write(IconEvent(name));
  return true;
}

void DeviceOutput::Play(std::span<const int16_t> samples) {
  InBlocks(samples, [this](std::span<const int16_t> block) {
    if (!WaitForRoom()) return false;
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(block.data()),
                                         block.size_bytes());
    PlayPcm(bytes, kModuleSampleRate, 16, 1);
    ++handed_;
    return true;
  });
}

void DeviceOutput::Mark(const std::string& name) {
  // The mark remembers how many blocks precede it; with none still queued it is reported at once.
  marks_.push_back({handed_, name});
  ReportReachedMarks();
}

void DeviceOutput::Finish() {
  while (!hooks_.quiet() && WavePlaying()) {
    ReportReachedMarks();
    Console().Delay(kPollMs);
  }
  ReportReachedMarks();
}

void DeviceOutput::Cut() {
  StopWave();
  marks_.clear();
}

bool DeviceOutput::WaitForRoom() {
  for (;;) {
    Console().PumpAllMessages();
    ReportReachedMarks();
    if (hooks_.quiet()) return false;
    if (QueuedWaveBlocks() < kWaveBufferCount) return true;
    Console().Delay(kPollMs);
  }
}

void DeviceOutput::ReportReachedMarks() {
  const uint64_t queued = static_cast<uint64_t>(std::max(0, QueuedWaveBlocks()));
  // With 5 blocks handed on and 2 still queued, 3 are done, so a mark with blocks_before 3 is due.
  // The min keeps the unsigned subtraction from wrapping when the player holds more than this
  // output gave it.
  const uint64_t done = handed_ - std::min(handed_, queued);
  // Quiet is asked again for each mark because mark_reached can itself turn it on for a pause;
  // later marks must then stay unreported.
  while (!marks_.empty() && marks_.front().blocks_before <= done && !hooks_.quiet()) {
    const std::string name = std::move(marks_.front().name);
    marks_.pop_front();
    hooks_.mark_reached(name);
  }
}

}  // namespace zb::speechd
