// The sound card through SDL2: one audio device, opened once for the whole
// run, whose callback mixes the queued blocks, the looping sound and the
// voice streams. Each is converted to the device's format by its own
// SDL_AudioStream. A block is finished when the last of its converted
// samples has been handed to the device; the callback then posts its 957
// message. A voice stream's sound counts as played in the same way.
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <mutex>

#include "platform/audio/audio_backend.h"

namespace zb::platform {
namespace {

// A resampling stream keeps back the last few hundred input frames until
// more input comes; when the queue runs dry, this much silence pushes them
// out.
constexpr uint32_t kPaddingFrames = 1024;

// While SDL probes for a device, the sound libraries under it write their
// own complaints to standard error; the backend reports one line itself.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(::dup(2)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    ::dup2(saved_, 2);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

SDL_AudioFormat SdlFormat(const WaveFormat& f) {
  return f.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
}

// kPaddingFrames of silence in the format (8-bit samples are unsigned).
std::vector<uint8_t> PaddingSilence(const WaveFormat& f) {
  return std::vector<uint8_t>(kPaddingFrames * f.BlockAlign(), f.bits == 8 ? 128 : 0);
}

struct StreamFree {
  void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};
using Stream = std::unique_ptr<SDL_AudioStream, StreamFree>;

// A voice stream's samples on their way to the device, shared by the
// stream's owner (any thread) and the device's callback.
struct VoiceQueue {
  std::mutex mutex;
  WaveFormat format;
  std::deque<std::vector<uint8_t>> pending;  // not yet handed to the converter
  size_t pending_bytes = 0;
  Stream converter;
  std::vector<uint8_t> silence;  // kPaddingFrames of it
  bool padded = true;            // silence put behind the last samples, to push them out
  bool attached = true;          // the device is still there
  bool closed = false;           // the owner let go of the stream
  uint32_t out_bytes_per_ms = 1;

  // Lock held.
  bool Drained() const {
    return !attached ||
           (pending.empty() && padded && SDL_AudioStreamAvailable(converter.get()) == 0);
  }
  void Clear() {
    pending.clear();
    pending_bytes = 0;
    if (converter) SDL_AudioStreamClear(converter.get());
    padded = true;
  }
};

class SdlVoiceStream : public VoiceStream {
 public:
  explicit SdlVoiceStream(std::shared_ptr<VoiceQueue> queue) : queue_(std::move(queue)) {}
  ~SdlVoiceStream() override {
    std::lock_guard lock(queue_->mutex);
    queue_->closed = true;
    queue_->Clear();
  }

  void Write(std::span<const uint8_t> samples) override {
    const size_t bytes = samples.size() / queue_->format.BlockAlign() * queue_->format.BlockAlign();
    if (bytes == 0) return;
    std::lock_guard lock(queue_->mutex);
    if (!queue_->attached) return;
    queue_->pending.emplace_back(samples.begin(),
                                 samples.begin() + static_cast<std::ptrdiff_t>(bytes));
    queue_->pending_bytes += bytes;
  }

  void Purge() override {
    std::lock_guard lock(queue_->mutex);
    queue_->Clear();
  }

  int64_t UnplayedMs() override {
    std::lock_guard lock(queue_->mutex);
    VoiceQueue& q = *queue_;
    if (q.Drained()) return 0;
    const uint64_t in_bytes_per_s = uint64_t{q.format.rate} * q.format.BlockAlign();
    const auto converted =
        static_cast<uint64_t>(std::max(0, SDL_AudioStreamAvailable(q.converter.get())));
    // Up to the last sample handed to the device: at least 1 until then.
    return 1 + static_cast<int64_t>(q.pending_bytes * 1000 / in_bytes_per_s +
                                    converted / q.out_bytes_per_ms);
  }

 private:
  std::shared_ptr<VoiceQueue> queue_;
};

class SdlAudio : public AudioBackend {
 public:
  ~SdlAudio() override {
    if (device_ == 0) return;
    // Stops the callback before anything it uses goes away.
    SDL_CloseAudioDevice(device_);
    for (const auto& voice : voices_) {
      std::lock_guard lock(voice->mutex);
      voice->Clear();
      voice->converter.reset();
      voice->attached = false;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Opens the device, 16-bit at the rate and channels it prefers, and
  // starts its callback.
  bool Open(std::string& why) {
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
      return false;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have_,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0 || have_.channels < 1 || have_.channels > 2) {
      why = device_ == 0 ? SDL_GetError() : "the device wants more than two channels";
      if (device_ != 0) SDL_CloseAudioDevice(device_);
      device_ = 0;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    const size_t samples = have_.size / sizeof(int16_t);
    SDL_LockAudioDevice(device_);
    blocks_mix_.resize(samples);
    loop_mix_.resize(samples);
    voice_mix_.resize(samples);
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  static void Callback(void* self, Uint8* out, int len) {
    static_cast<SdlAudio*>(self)->Mix(reinterpret_cast<int16_t*>(out),
                                      static_cast<size_t>(len) / sizeof(int16_t));
  }

  std::string Name() const override { return "sdl"; }

  void Begin(const WaveFormat& format, WindowId window, WaveOutHandle handle) override {
    std::lock_guard lock(mutex_);
    format_ = format;
    window_ = window;
    handle_ = handle;
    blocks_.clear();
    stream_ = Converter(format);
    silence_ = PaddingSilence(format);
    in_frames_ = 0;
    out_frames_ = 0;
    padded_ = false;
  }

  void Write(std::span<const uint8_t> data, uint64_t user) override {
    std::lock_guard lock(mutex_);
    blocks_.push_back(Block{user, data, false, 0, false});
  }

  bool Holds(uint64_t user, const uint8_t* data) override {
    std::lock_guard lock(mutex_);
    return std::any_of(blocks_.begin(), blocks_.end(), [&](const Block& b) {
      return b.user == user && b.data.data() == data && !b.finished;
    });
  }

  bool Pending() override {
    std::lock_guard lock(mutex_);
    return std::any_of(blocks_.begin(), blocks_.end(), [](const Block& b) { return !b.finished; });
  }

  void Reset() override {
    std::lock_guard lock(mutex_);
    for (Block& b : blocks_) {
      if (!b.finished) Post(window_, kWaveOutDoneMessage, handle_, static_cast<int64_t>(b.user));
    }
    blocks_.clear();
    if (stream_) SDL_AudioStreamClear(stream_.get());
    in_frames_ = 0;
    out_frames_ = 0;
    padded_ = false;
  }

  void End() override {
    std::lock_guard lock(mutex_);
    blocks_.clear();
    stream_.reset();
  }

  void StartLoop(const WaveFormat& format, std::vector<uint8_t> samples) override {
    std::lock_guard lock(mutex_);
    loop_samples_ = std::move(samples);
    loop_frames_ = loop_samples_.size() / format.BlockAlign();
    loop_samples_.resize(loop_frames_ * format.BlockAlign());
    loop_rate_ = format.rate;
    loop_ = Converter(format);
  }

  void StopLoop() override {
    std::lock_guard lock(mutex_);
    loop_.reset();
    loop_samples_.clear();
  }

  std::shared_ptr<VoiceStream> OpenVoiceStream(const std::string&,
                                               const WaveFormat& format) override {
    auto queue = std::make_shared<VoiceQueue>();
    queue->format = format;
    queue->silence = PaddingSilence(format);
    queue->converter = Converter(format);
    queue->out_bytes_per_ms = std::max<uint32_t>(1, have_.freq * OutFrameBytes() / 1000);
    if (!queue->converter) queue->attached = false;
    std::lock_guard lock(mutex_);
    voices_.push_back(queue);
    return std::make_shared<SdlVoiceStream>(std::move(queue));
  }

 private:
  struct Block {
    uint64_t user;
    std::span<const uint8_t> data;
    bool put;          // handed to the stream
    uint64_t end_out;  // output frames of the stream up to its end
    bool finished;
  };

  uint32_t OutFrameBytes() const { return have_.channels * sizeof(int16_t); }

  // A stream from the format to the device's; null when SDL cannot make one.
  Stream Converter(const WaveFormat& format) const {
    return Stream(SDL_NewAudioStream(SdlFormat(format), static_cast<Uint8>(format.channels),
                                     static_cast<int>(format.rate), AUDIO_S16SYS, have_.channels,
                                     have_.freq));
  }

  void Mix(int16_t* out, size_t samples) {
    std::lock_guard lock(mutex_);
    const size_t n = std::min(samples, blocks_mix_.size());
    std::fill(blocks_mix_.begin(), blocks_mix_.end(), 0);
    std::fill(loop_mix_.begin(), loop_mix_.end(), 0);
    FillBlocks(n * sizeof(int16_t));
    FillLoop(n * sizeof(int16_t));
    for (size_t i = 0; i < n; ++i) {
      out[i] = static_cast<int16_t>(std::clamp(blocks_mix_[i] + loop_mix_[i], -32768, 32767));
    }
    MixVoices(out, n);
    std::fill(out + n, out + samples, 0);
  }

  // Adds each voice stream's sound to the first n samples of out.
  void MixVoices(int16_t* out, size_t n) {
    std::erase_if(voices_, [](const std::shared_ptr<VoiceQueue>& v) {
      std::lock_guard lock(v->mutex);
      return v->closed;
    });
    for (const auto& voice : voices_) {
      std::lock_guard lock(voice->mutex);
      const size_t got = FillVoice(*voice, n * sizeof(int16_t)) / sizeof(int16_t);
      for (size_t i = 0; i < got; ++i) {
        out[i] = static_cast<int16_t>(std::clamp(out[i] + voice_mix_[i], -32768, 32767));
      }
    }
  }

  // Converted samples of one voice into voice_mix_: feeds the converter
  // chunk by chunk, and silence when nothing more is pending, so that the
  // last samples come out too. Answers the bytes filled.
  size_t FillVoice(VoiceQueue& v, size_t bytes) {
    if (!v.attached) return 0;
    auto* dest = reinterpret_cast<uint8_t*>(voice_mix_.data());
    size_t filled = 0;
    while (filled < bytes) {
      const int got =
          SDL_AudioStreamGet(v.converter.get(), dest + filled, static_cast<int>(bytes - filled));
      if (got < 0) break;
      if (got > 0) {
        filled += static_cast<size_t>(got);
        continue;
      }
      if (!v.pending.empty()) {
        const std::vector<uint8_t>& next = v.pending.front();
        SDL_AudioStreamPut(v.converter.get(), next.data(), static_cast<int>(next.size()));
        v.pending_bytes -= next.size();
        v.pending.pop_front();
        v.padded = false;
        continue;
      }
      if (!v.padded) {
        SDL_AudioStreamPut(v.converter.get(), v.silence.data(), static_cast<int>(v.silence.size()));
        v.padded = true;
        continue;
      }
      break;
    }
    return filled;
  }

  void PutFrames(const uint8_t* data, size_t bytes) {
    const size_t frames = bytes / format_.BlockAlign();
    if (frames == 0) return;
    SDL_AudioStreamPut(stream_.get(), data, static_cast<int>(frames * format_.BlockAlign()));
    in_frames_ += frames;
  }

  void FinishReached() {
    for (Block& b : blocks_) {
      if (!b.put) break;
      if (b.finished) continue;
      if (out_frames_ < b.end_out) break;
      b.finished = true;
      Post(window_, kWaveOutDoneMessage, handle_, static_cast<int64_t>(b.user));
    }
    while (!blocks_.empty() && blocks_.front().finished) blocks_.pop_front();
  }

  void FinishAllPut() {
    out_frames_ = std::max(out_frames_, in_frames_ * have_.freq / format_.rate);
    FinishReached();
  }

  void FillBlocks(size_t bytes) {
    if (!stream_) return;
    auto* dest = reinterpret_cast<uint8_t*>(blocks_mix_.data());
    size_t filled = 0;
    while (filled < bytes) {
      const int got =
          SDL_AudioStreamGet(stream_.get(), dest + filled, static_cast<int>(bytes - filled));
      if (got < 0) break;
      if (got > 0) {
        filled += static_cast<size_t>(got);
        out_frames_ += static_cast<uint64_t>(got) / OutFrameBytes();
        FinishReached();
        continue;
      }
      // The stream is dry: feed it the next block, or silence to push out
      // what it still keeps back, or finish what has been played.
      auto next =
          std::find_if(blocks_.begin(), blocks_.end(), [](const Block& b) { return !b.put; });
      if (next != blocks_.end()) {
        PutFrames(next->data.data(), next->data.size());
        next->put = true;
        next->end_out = in_frames_ * have_.freq / format_.rate;
        padded_ = false;
        FinishReached();
        continue;
      }
      const bool waiting = std::any_of(blocks_.begin(), blocks_.end(),
                                       [](const Block& b) { return b.put && !b.finished; });
      if (waiting && !padded_) {
        PutFrames(silence_.data(), silence_.size());
        padded_ = true;
        continue;
      }
      if (waiting) FinishAllPut();
      break;
    }
    // Any part not filled stays silent.
  }

  void FillLoop(size_t bytes) {
    if (!loop_ || loop_samples_.empty()) return;
    auto* dest = reinterpret_cast<uint8_t*>(loop_mix_.data());
    // A short sound must be put several times before the resampler gives
    // anything; past this much input without output, give up.
    const size_t limit = kPaddingFrames * 4 + bytes / OutFrameBytes() * loop_rate_ / have_.freq + 1;
    size_t filled = 0;
    size_t put_without_output = 0;
    while (filled < bytes) {
      const int got =
          SDL_AudioStreamGet(loop_.get(), dest + filled, static_cast<int>(bytes - filled));
      if (got < 0) break;
      if (got > 0) {
        filled += static_cast<size_t>(got);
        put_without_output = 0;
        continue;
      }
      if (put_without_output > limit) break;
      SDL_AudioStreamPut(loop_.get(), loop_samples_.data(), static_cast<int>(loop_samples_.size()));
      put_without_output += loop_frames_;
    }
  }

  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec have_{};
  std::mutex mutex_;
  WaveFormat format_;
  WindowId window_ = 0;
  WaveOutHandle handle_ = 0;
  std::deque<Block> blocks_;
  Stream stream_;
  std::vector<uint8_t> silence_;
  uint64_t in_frames_ = 0;
  uint64_t out_frames_ = 0;
  bool padded_ = false;
  Stream loop_;
  std::vector<uint8_t> loop_samples_;
  size_t loop_frames_ = 0;
  uint32_t loop_rate_ = 0;
  std::vector<int16_t> blocks_mix_;
  std::vector<int16_t> loop_mix_;
  std::vector<std::shared_ptr<VoiceQueue>> voices_;
  std::vector<int16_t> voice_mix_;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSdlAudio(std::string& why) {
  auto audio = std::make_unique<SdlAudio>();
  if (!audio->Open(why)) return nullptr;
  return audio;
}

}  // namespace zb::platform
