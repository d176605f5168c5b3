// The devices without a sound card: blocks finish on the program clock at
// their real duration, one after the other; the record device also keeps
// everything played in a WAV file (wave_recorder.h).
#include <deque>
#include <memory>

#include "platform/audio_backend.h"
#include "platform/clock.h"
#include "platform/wave_recorder.h"

namespace zb::platform {
namespace {

class TimedAudio : public AudioBackend {
 public:
  // recorder: where the record device keeps what is played; none for null.
  TimedAudio(std::string name, std::unique_ptr<WaveRecorder> recorder)
      : name_(std::move(name)), recorder_(std::move(recorder)) {}

  std::string Name() const override { return name_; }

  void Begin(const WaveFormat& format, WindowId window, WaveOutHandle handle) override {
    format_ = format;
    window_ = window;
    handle_ = handle;
    blocks_.clear();
    end_ms_ = 0;
  }

  void Write(std::span<const uint8_t> data, uint64_t user) override {
    if (recorder_) recorder_->Append(format_, data);
    const int64_t now = ClockMs();
    // The stream's time is counted in frames from the moment it last
    // started, so that rounding does not add up over many blocks.
    if (end_ms_ <= now) {
      origin_ms_ = now;
      frames_ = 0;
    }
    frames_ += data.size() / format_.BlockAlign();
    end_ms_ = origin_ms_ + static_cast<int64_t>((frames_ * 1000 + format_.rate - 1) / format_.rate);
    const uint64_t scheduled =
        PostAt(end_ms_, window_, kWaveOutDoneMessage, handle_, static_cast<int64_t>(user));
    blocks_.push_back(Block{user, data.data(), end_ms_, scheduled});
  }

  bool Holds(uint64_t user, const uint8_t* data) override {
    Prune();
    for (const Block& b : blocks_) {
      if (b.user == user && b.data == data) return true;
    }
    return false;
  }

  bool Pending() override {
    Prune();
    return !blocks_.empty();
  }

  void Reset() override {
    Prune();
    // These are not due yet, so their messages are still scheduled: they
    // are posted now instead.
    for (const Block& b : blocks_) {
      CancelScheduled(b.scheduled);
      Post(window_, kWaveOutDoneMessage, handle_, static_cast<int64_t>(b.user));
    }
    blocks_.clear();
    end_ms_ = 0;
  }

  void End() override { blocks_.clear(); }

  // Nothing is heard; the record device notes the sound and its end.
  void StartLoop(const WaveFormat& format, std::vector<uint8_t> samples) override {
    StopLoop();
    looping_ = true;
    if (recorder_) recorder_->AppendLoop(format, samples);
  }

  void StopLoop() override {
    if (!looping_) return;
    looping_ = false;
    if (recorder_) recorder_->LoopStopped();
  }

 private:
  struct Block {
    uint64_t user;
    const uint8_t* data;
    int64_t due_ms;
    uint64_t scheduled;
  };

  // Blocks whose time has come are finished: their messages are due.
  void Prune() {
    const int64_t now = ClockMs();
    while (!blocks_.empty() && blocks_.front().due_ms <= now) blocks_.pop_front();
  }

  std::string name_;
  std::unique_ptr<WaveRecorder> recorder_;
  bool looping_ = false;
  WaveFormat format_;
  WindowId window_ = 0;
  WaveOutHandle handle_ = 0;
  std::deque<Block> blocks_;
  int64_t origin_ms_ = 0;
  uint64_t frames_ = 0;
  int64_t end_ms_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudio() {
  return std::make_unique<TimedAudio>("null", nullptr);
}

std::unique_ptr<AudioBackend> MakeRecordAudio(const std::string& file, std::string& why) {
  std::unique_ptr<WaveRecorder> recorder = WaveRecorder::Create(file, why);
  if (!recorder) return nullptr;
  return std::make_unique<TimedAudio>("record:" + file, std::move(recorder));
}

}  // namespace zb::platform
