// Where a message's sound goes: to the server, which plays it with its own
// audio output (AUDIO offered "server"), or to our own sound device (the
// WavPlayer, ZELBAR_AUDIO). Both take the module's format (module_sound.h)
// and report an index mark once the sound before it is heard — the server
// keeps marks in their place in the stream it plays — and both stop at
// once when the speaking session asks for quiet.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>

#include "speechd_module/protocol_writer.h"

namespace zb::speechd {

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Queues samples behind those before; nothing once quiet was asked for.
  virtual void Play(std::span<const int16_t> samples) = 0;
  virtual void Mark(const std::string& name) = 0;
  // Plays a sound icon by its name; false when the output cannot, and the
  // session plays the icon's file itself.
  virtual bool SoundIcon(const std::string& name) = 0;
  // Returns when everything queued has been heard (or quiet was asked for).
  virtual void Finish() = 0;
  // Drops what is queued: the sound stops at once.
  virtual void Cut() = 0;
};

// Both outputs ask the session: quiet() whether to stop now, and tell it
// mark_reached(name).
struct OutputHooks {
  std::function<bool()> quiet;
  std::function<void(const std::string&)> mark_reached;
};

class ServerOutput : public SoundOutput {
 public:
  ServerOutput(ProtocolWriter& writer, OutputHooks hooks)
      : writer_(writer), hooks_(std::move(hooks)) {}
  void Play(std::span<const int16_t> samples) override;
  void Mark(const std::string& name) override;
  bool SoundIcon(const std::string& name) override;
  void Finish() override {}
  // What the server holds of a stopped message it drops itself.
  void Cut() override {}

 private:
  ProtocolWriter& writer_;
  OutputHooks hooks_;
};

// Blocks go to the WavPlayer while fewer than its four buffers are queued;
// a mark is reached when every block handed on before it has come back.
class DeviceOutput : public SoundOutput {
 public:
  explicit DeviceOutput(OutputHooks hooks) : hooks_(std::move(hooks)) {}
  void Play(std::span<const int16_t> samples) override;
  void Mark(const std::string& name) override;
  bool SoundIcon(const std::string&) override { return false; }
  void Finish() override;
  void Cut() override;

 private:
  // Waits for a free buffer, reporting marks; false when quiet was asked.
  bool WaitForRoom();
  void ReportReachedMarks();

  struct PendingMark {
    uint64_t blocks_before = 0;
    std::string name;
  };
  OutputHooks hooks_;
  uint64_t handed_ = 0;  // blocks handed to the player for this message
  std::deque<PendingMark> marks_;
};

}  // namespace zb::speechd
