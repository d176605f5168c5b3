// STOP and PAUSE arrive while a message is spoken: the reader's thread
// notes them at once, and the speaking thread asks whether the message it
// speaks is to stop. Messages are numbered as they are read, so a STOP
// reaches the messages read before it and never a later one, however the
// two threads interleave.
#pragma once

#include <atomic>
#include <cstdint>

namespace zb::speechd {

class StopSignal {
 public:
  // Reader's thread: a message (SPEAK, CHAR, KEY, SOUND_ICON) was read;
  // answers its number, from 1.
  uint64_t MessageRead() { return ++read_; }
  // Reader's thread: STOP or PAUSE was read.
  void StopRead() { stop_ = read_.load(); }
  void PauseRead() { pause_ = read_.load(); }

  // Speaking thread: the message now being spoken.
  void Speaking(uint64_t message) { speaking_ = message; }
  bool StopRequested() const { return speaking_ != 0 && stop_.load() >= speaking_; }
  bool PauseRequested() const { return speaking_ != 0 && pause_.load() >= speaking_; }

 private:
  std::atomic<uint64_t> read_{0};
  std::atomic<uint64_t> stop_{0};
  std::atomic<uint64_t> pause_{0};
  uint64_t speaking_ = 0;
};

}  // namespace zb::speechd
