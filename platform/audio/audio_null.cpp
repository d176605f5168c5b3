// The devices without a sound card: blocks finish on the program clock at
// their real duration, one after the other; the record device also keeps
// everything played in a WAV file (wave_recorder.h). A voice stream runs on
// the program clock beside the blocks; its samples count as played, and are
// recorded, once their time has come.
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/audio/audio_backend.h"
#include "platform/audio/wave_recorder.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"

namespace zb::platform {
namespace {

// What is played, as it is played: the stream's name is empty for the
// blocks. Called from any thread, one call at a time.
using Listener =
    std::function<void(const WaveFormat&, std::span<const uint8_t>, std::string_view stream)>;

// Where sound written to a device or stream ends on the program clock. Time
// is counted in frames from the moment it last started, so that rounding
// does not add up over many writes.
struct Timeline {
  int64_t origin_ms = 0;
  uint64_t frames = 0;  // written since origin_ms
  int64_t end_ms = 0;

  // Adds frames written now; after silence (all played) time starts again.
  // Answers the first added frame, counted from origin_ms.
  uint64_t Add(int64_t now, uint64_t added, uint32_t rate) {
    if (end_ms <= now) {
      origin_ms = now;
      frames = 0;
    }
    const uint64_t first = frames;
    frames += added;
    end_ms = origin_ms + static_cast<int64_t>((frames * 1000 + rate - 1) / rate);
    return first;
  }
};

class TimedVoiceStream : public VoiceStream {
 public:
  TimedVoiceStream(std::string name, const WaveFormat& format, Listener listener)
      : name_(std::move(name)), format_(format), listener_(std::move(listener)) {}

  ~TimedVoiceStream() override {
    std::lock_guard lock(mutex_);
    PlayUntil(ClockMs(), true);
  }

  void Write(std::span<const uint8_t> samples) override {
    const size_t frames = samples.size() / format_.BlockAlign();
    if (frames == 0) return;
    std::lock_guard lock(mutex_);
    const int64_t now = ClockMs();
    PlayUntil(now, false);
    const uint64_t first_frame = timeline_.Add(now, frames, format_.rate);
    chunks_.push_back(Chunk{
        std::vector<uint8_t>(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(
                                                                    frames * format_.BlockAlign())),
        first_frame, 0});
  }

  void Purge() override {
    std::lock_guard lock(mutex_);
    const int64_t now = ClockMs();
    PlayUntil(now, true);
    chunks_.clear();
    timeline_.end_ms = std::min(timeline_.end_ms, now);
  }

  int64_t UnplayedMs() override {
    std::lock_guard lock(mutex_);
    const int64_t now = ClockMs();
    PlayUntil(now, false);
    return std::max<int64_t>(0, timeline_.end_ms - now);
  }

 private:
  struct Chunk {
    std::vector<uint8_t> samples;
    uint64_t first_frame;  // in the stream's time since timeline_.origin_ms
    size_t played_bytes;   // handed on already (only at a cut)
  };

  // Hands on the samples whose time has come by now: whole chunks once they
  // have been played to their end, and with cut also the part played of the
  // chunk playing now. Lock held.
  void PlayUntil(int64_t now, bool cut) {
    const uint64_t played = std::min<uint64_t>(
        timeline_.frames, static_cast<uint64_t>(std::max<int64_t>(0, now - timeline_.origin_ms)) *
                              format_.rate / 1000);
    while (!chunks_.empty()) {
      Chunk& c = chunks_.front();
      const uint64_t frames = c.samples.size() / format_.BlockAlign();
      std::span<const uint8_t> rest(c.samples);
      rest = rest.subspan(c.played_bytes);
      if (c.first_frame + frames <= played) {
        Hand(rest);
        chunks_.pop_front();
        continue;
      }
      if (cut && played > c.first_frame) {
        const size_t upto = static_cast<size_t>(played - c.first_frame) * format_.BlockAlign();
        Hand(std::span<const uint8_t>(c.samples).subspan(c.played_bytes, upto - c.played_bytes));
        c.played_bytes = upto;
      }
      break;
    }
  }

  void Hand(std::span<const uint8_t> samples) {
    if (listener_ && !samples.empty()) listener_(format_, samples, name_);
  }

  std::mutex mutex_;
  const std::string name_;
  const WaveFormat format_;
  const Listener listener_;
  std::deque<Chunk> chunks_;
  Timeline timeline_;
};

class TimedAudio : public AudioBackend {
 public:
  // recorder: where the record device keeps what is played; none for null.
  // Voice streams are played on their synthesizers' threads too, so every
  // use of the recorder takes the one lock.
  TimedAudio(std::string name, std::shared_ptr<WaveRecorder> recorder)
      : name_(std::move(name)), recorder_(std::move(recorder)) {
    if (recorder_) {
      listener_ = [recorder = recorder_, lock = lock_](
                      const WaveFormat& f, std::span<const uint8_t> data, std::string_view stream) {
        std::lock_guard guard(*lock);
        recorder->Append(f, data, stream);
      };
    }
  }

  std::string Name() const override { return name_; }

  void Begin(const WaveFormat& format, WindowId window, WaveOutHandle handle) override {
    format_ = format;
    window_ = window;
    handle_ = handle;
    blocks_.clear();
    timeline_.end_ms = 0;
  }

  void Write(std::span<const uint8_t> data, uint64_t user) override {
    if (listener_) listener_(format_, data, {});
    timeline_.Add(ClockMs(), data.size() / format_.BlockAlign(), format_.rate);
    const uint64_t scheduled =
        PostAt(timeline_.end_ms, window_, kWaveOutDoneMessage, handle_, static_cast<int64_t>(user));
    blocks_.push_back(Block{user, data.data(), timeline_.end_ms, scheduled});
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
    timeline_.end_ms = 0;
  }

  void End() override { blocks_.clear(); }

  // Nothing is heard; the record device notes the sound and its end.
  void StartLoop(const WaveFormat& format, std::vector<uint8_t> samples) override {
    StopLoop();
    looping_ = true;
    if (recorder_) {
      std::lock_guard guard(*lock_);
      recorder_->AppendLoop(format, samples);
    }
  }

  void StopLoop() override {
    if (!looping_) return;
    looping_ = false;
    if (recorder_) {
      std::lock_guard guard(*lock_);
      recorder_->LoopStopped();
    }
  }

  std::shared_ptr<VoiceStream> OpenVoiceStream(const std::string& name,
                                               const WaveFormat& format) override {
    return std::make_shared<TimedVoiceStream>(name, format, listener_);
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
  std::shared_ptr<WaveRecorder> recorder_;
  std::shared_ptr<std::mutex> lock_ = std::make_shared<std::mutex>();
  Listener listener_;
  bool looping_ = false;
  WaveFormat format_;
  WindowId window_ = 0;
  WaveOutHandle handle_ = 0;
  std::deque<Block> blocks_;
  Timeline timeline_;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudio() {
  return std::make_unique<TimedAudio>("null", nullptr);
}

std::unique_ptr<AudioBackend> MakeRecordAudio(const std::string& file, std::string& why) {
#if defined(_WIN32)
  // Paths are wide there: the name is converted, not read in the ANSI code
  // page. On Linux it reaches the file system byte for byte.
  const std::filesystem::path name = PathFromCp1252(file);
#else
  const std::filesystem::path name(file);
#endif
  std::unique_ptr<WaveRecorder> recorder = WaveRecorder::Create(name, why);
  if (!recorder) return nullptr;
  return std::make_unique<TimedAudio>("record:" + file, std::move(recorder));
}

}  // namespace zb::platform
