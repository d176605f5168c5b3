// The sound card through the desktop's own wave-out functions. The blocks
// go to one wave-out stream opened for their format; its callback, on the
// system's thread, only posts the block's 957 message (the queue may be
// posted from any thread) and notes that it did, never calling a wave-out
// function. Headers are unprepared and freed on the GUI thread once their
// callback has run. The looping sound and every voice stream are wave-out
// streams of their own, which the system mixes.
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <list>
#include <mutex>

#include "platform/audio/audio_backend.h"

namespace zb::platform {
namespace {

WAVEFORMATEX FormatRecord(const WaveFormat& f) {
  WAVEFORMATEX w{};
  w.wFormatTag = WAVE_FORMAT_PCM;
  w.nChannels = f.channels;
  w.nSamplesPerSec = f.rate;
  w.wBitsPerSample = f.bits;
  w.nBlockAlign = static_cast<WORD>(f.BlockAlign());
  w.nAvgBytesPerSec = f.rate * f.BlockAlign();
  return w;
}

std::string Describe(const WaveFormat& f) {
  return std::to_string(f.rate) + " Hz, " + std::to_string(f.bits) + " bits, " +
         std::to_string(f.channels) + (f.channels == 1 ? " channel" : " channels");
}

// A stream opened without a callback: its headers are polled for
// WHDR_DONE. Any thread, one call at a time (the owner's lock).
class PolledStream {
 public:
  PolledStream() = default;
  PolledStream(const PolledStream&) = delete;
  PolledStream& operator=(const PolledStream&) = delete;
  ~PolledStream() { Close(); }

  bool Open(const WaveFormat& format) {
    Close();
    const WAVEFORMATEX w = FormatRecord(format);
    if (waveOutOpen(&device_, WAVE_MAPPER, &w, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
      device_ = nullptr;
      return false;
    }
    format_ = format;
    return true;
  }
  bool IsOpen() const { return device_ != nullptr; }

  // Queues a copy of the samples; loops: how often it plays over (0: once).
  void Write(std::span<const uint8_t> samples, DWORD loops = 0) {
    if (!device_ || samples.empty()) return;
    Reclaim();
    Chunk& c = chunks_.emplace_back();
    c.samples.assign(samples.begin(), samples.end());
    c.header.lpData = reinterpret_cast<LPSTR>(c.samples.data());
    c.header.dwBufferLength = static_cast<DWORD>(c.samples.size());
    if (loops > 0) {
      c.header.dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
      c.header.dwLoops = loops;
    }
    if (waveOutPrepareHeader(device_, &c.header, sizeof c.header) != MMSYSERR_NOERROR) {
      chunks_.pop_back();
      return;
    }
    if (waveOutWrite(device_, &c.header, sizeof c.header) != MMSYSERR_NOERROR) {
      waveOutUnprepareHeader(device_, &c.header, sizeof c.header);
      chunks_.pop_back();
      return;
    }
    written_bytes_ += c.samples.size();
  }

  // Stops at once and lets go of every chunk.
  void Purge() {
    if (!device_) return;
    waveOutReset(device_);
    Reclaim();
    written_bytes_ = 0;
  }

  // Milliseconds until what was written has been played; at least 1 until
  // the last chunk is done.
  int64_t UnplayedMs() {
    Reclaim();
    if (!device_ || chunks_.empty()) return 0;
    MMTIME position{};
    position.wType = TIME_BYTES;
    uint64_t played = 0;
    if (waveOutGetPosition(device_, &position, sizeof position) == MMSYSERR_NOERROR &&
        position.wType == TIME_BYTES) {
      played = position.u.cb;
    }
    const uint64_t left = written_bytes_ > played ? written_bytes_ - played : 0;
    const uint64_t bytes_per_s = uint64_t{format_.rate} * format_.BlockAlign();
    return std::max<int64_t>(1, static_cast<int64_t>(left * 1000 / bytes_per_s));
  }

  void Close() {
    if (!device_) return;
    Purge();
    waveOutClose(device_);
    device_ = nullptr;
  }

 private:
  struct Chunk {
    std::vector<uint8_t> samples;
    WAVEHDR header{};
  };

  // Unprepares and frees the chunks the device is done with.
  void Reclaim() {
    std::erase_if(chunks_, [this](Chunk& c) {
      if (!(c.header.dwFlags & WHDR_DONE)) return false;
      return waveOutUnprepareHeader(device_, &c.header, sizeof c.header) == MMSYSERR_NOERROR;
    });
    if (chunks_.empty()) written_bytes_ = 0;
  }

  HWAVEOUT device_ = nullptr;
  WaveFormat format_;
  std::list<Chunk> chunks_;  // headers must not move while the device has them
  uint64_t written_bytes_ = 0;
};

// A voice stream's device, shared by the stream and the backend, which
// detaches it when it goes.
struct VoiceDevice {
  std::mutex mutex;
  PolledStream stream;
  bool attached = true;
};

class WaveOutVoiceStream : public VoiceStream {
 public:
  explicit WaveOutVoiceStream(std::shared_ptr<VoiceDevice> device) : device_(std::move(device)) {}
  ~WaveOutVoiceStream() override {
    std::lock_guard lock(device_->mutex);
    device_->stream.Close();
  }

  void Write(std::span<const uint8_t> samples) override {
    std::lock_guard lock(device_->mutex);
    if (device_->attached) device_->stream.Write(samples);
  }
  void Purge() override {
    std::lock_guard lock(device_->mutex);
    device_->stream.Purge();
  }
  int64_t UnplayedMs() override {
    std::lock_guard lock(device_->mutex);
    return device_->stream.UnplayedMs();
  }

 private:
  std::shared_ptr<VoiceDevice> device_;
};

class WaveOutAudio : public AudioBackend {
 public:
  ~WaveOutAudio() override {
    CloseBlocks();
    loop_.Close();
    for (const auto& weak : voices_) {
      if (auto voice = weak.lock()) {
        std::lock_guard lock(voice->mutex);
        voice->stream.Close();
        voice->attached = false;
      }
    }
  }

  std::string Name() const override { return "waveout"; }

  void Begin(const WaveFormat& format, WindowId window, WaveOutHandle handle) override {
    CloseBlocks();
    window_ = window;
    handle_ = handle;
    fallback_.reset();
    const WAVEFORMATEX w = FormatRecord(format);
    const MMRESULT opened =
        waveOutOpen(&device_, WAVE_MAPPER, &w, reinterpret_cast<DWORD_PTR>(&WaveOutAudio::Done),
                    reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION);
    if (opened == MMSYSERR_NOERROR) return;
    // The blocks still finish, on the program clock, unheard.
    device_ = nullptr;
    if (!said_unplayable_) {
      std::fprintf(stderr, "zelbar: the sound device cannot play %s (code %u); that sound is off\n",
                   Describe(format).c_str(), static_cast<unsigned>(opened));
      said_unplayable_ = true;
    }
    fallback_ = MakeNullAudio();
    fallback_->Begin(format, window, handle);
  }

  void Write(std::span<const uint8_t> data, uint64_t user) override {
    if (fallback_) return fallback_->Write(data, user);
    if (!device_) return;
    Reclaim();
    Block* b = nullptr;
    {
      std::lock_guard lock(mutex_);
      b = &blocks_.emplace_back();
    }
    b->user = user;
    b->data = data.data();
    // The device only reads the samples.
    b->header.lpData = reinterpret_cast<LPSTR>(const_cast<uint8_t*>(data.data()));
    b->header.dwBufferLength = static_cast<DWORD>(data.size());
    b->header.dwUser = reinterpret_cast<DWORD_PTR>(b);
    if (waveOutPrepareHeader(device_, &b->header, sizeof b->header) == MMSYSERR_NOERROR) {
      if (waveOutWrite(device_, &b->header, sizeof b->header) == MMSYSERR_NOERROR) return;
      waveOutUnprepareHeader(device_, &b->header, sizeof b->header);
    }
    // Not played: reported finished at once, in its turn.
    std::lock_guard lock(mutex_);
    b->called = true;
    if (!b->posted) {
      b->posted = true;
      Post(window_, kWaveOutDoneMessage, handle_, static_cast<int64_t>(user));
    }
  }

  bool Holds(uint64_t user, const uint8_t* data) override {
    if (fallback_) return fallback_->Holds(user, data);
    std::lock_guard lock(mutex_);
    return std::any_of(blocks_.begin(), blocks_.end(), [&](const Block& b) {
      return b.user == user && b.data == data && !b.posted;
    });
  }

  bool Pending() override {
    if (fallback_) return fallback_->Pending();
    std::lock_guard lock(mutex_);
    return std::any_of(blocks_.begin(), blocks_.end(), [](const Block& b) { return !b.posted; });
  }

  void Reset() override {
    if (fallback_) return fallback_->Reset();
    if (!device_) return;
    // Not under the lock: the device may call back before it returns.
    waveOutReset(device_);
    PostUnposted();
    Reclaim();
  }

  void End() override {
    if (fallback_) {
      fallback_->End();
      fallback_.reset();
    }
    CloseBlocks();
  }

  void StartLoop(const WaveFormat& format, std::vector<uint8_t> samples) override {
    loop_.Close();
    const size_t frame = format.BlockAlign();
    const size_t frames = samples.size() / frame;
    if (frames == 0 || !loop_.Open(format)) return;
    samples.resize(frames * frame);
    // A short sound is repeated to a quarter of a second or more, so the
    // device is not handed a few samples at a time.
    const size_t want = std::max<size_t>(format.rate / 4, 1) * frame;
    std::vector<uint8_t> once = samples;
    while (samples.size() < want) samples.insert(samples.end(), once.begin(), once.end());
    loop_.Write(samples, 0xFFFFFFFFu);
  }

  void StopLoop() override { loop_.Close(); }

  std::shared_ptr<VoiceStream> OpenVoiceStream(const std::string&,
                                               const WaveFormat& format) override {
    auto device = std::make_shared<VoiceDevice>();
    if (!device->stream.Open(format)) device->attached = false;
    std::erase_if(voices_, [](const std::weak_ptr<VoiceDevice>& v) { return v.expired(); });
    voices_.push_back(device);
    return std::make_shared<WaveOutVoiceStream>(std::move(device));
  }

 private:
  struct Block {
    uint64_t user = 0;
    const uint8_t* data = nullptr;
    WAVEHDR header{};
    bool posted = false;  // its 957 message has been posted
    bool called = false;  // the device's callback for it has run
  };

  // The device's thread: posts the finished block's message unless a reset
  // posted it already. The lock makes the two post in the blocks' order.
  static void CALLBACK Done(HWAVEOUT, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                            DWORD_PTR) {
    if (message != WOM_DONE) return;
    auto* self = reinterpret_cast<WaveOutAudio*>(instance);
    auto* header = reinterpret_cast<WAVEHDR*>(param1);
    auto* block = reinterpret_cast<Block*>(header->dwUser);
    std::lock_guard lock(self->mutex_);
    if (!block->posted) {
      block->posted = true;
      Post(self->window_, kWaveOutDoneMessage, self->handle_, static_cast<int64_t>(block->user));
    }
    block->called = true;
  }

  void PostUnposted() {
    std::lock_guard lock(mutex_);
    for (Block& b : blocks_) {
      if (b.posted) continue;
      b.posted = true;
      Post(window_, kWaveOutDoneMessage, handle_, static_cast<int64_t>(b.user));
    }
  }

  // Lets go of the blocks whose callback has run. No wave-out call is made
  // under the lock: the device's thread may be waiting for it in Done.
  void Reclaim() {
    std::list<Block> finished;
    {
      std::lock_guard lock(mutex_);
      for (auto it = blocks_.begin(); it != blocks_.end();) {
        const auto next = std::next(it);
        if (it->called) finished.splice(finished.end(), blocks_, it);
        it = next;
      }
    }
    Unprepare(finished);
  }

  void Unprepare(std::list<Block>& blocks) {
    for (Block& b : blocks) {
      if (b.header.dwFlags & WHDR_PREPARED) {
        waveOutUnprepareHeader(device_, &b.header, sizeof b.header);
      }
    }
  }

  void CloseBlocks() {
    if (!device_) return;
    waveOutReset(device_);
    PostUnposted();
    std::list<Block> all;
    {
      std::lock_guard lock(mutex_);
      all.splice(all.end(), blocks_);
    }
    Unprepare(all);
    // No callback runs after the close; the blocks go after it.
    waveOutClose(device_);
    device_ = nullptr;
  }

  std::mutex mutex_;  // the blocks' flags, shared with the callback
  HWAVEOUT device_ = nullptr;
  WindowId window_ = 0;
  WaveOutHandle handle_ = 0;
  std::list<Block> blocks_;  // in the order written; headers must not move
  std::unique_ptr<AudioBackend> fallback_;
  bool said_unplayable_ = false;
  PolledStream loop_;
  std::vector<std::weak_ptr<VoiceDevice>> voices_;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeWaveOutAudio(std::string& why) {
  if (waveOutGetNumDevs() == 0) {
    why = "the system has no wave-out device";
    return nullptr;
  }
  // The device must take the system's own format.
  const WAVEFORMATEX w = FormatRecord(WaveFormat{});
  const MMRESULT query = waveOutOpen(nullptr, WAVE_MAPPER, &w, 0, 0, WAVE_FORMAT_QUERY);
  if (query != MMSYSERR_NOERROR) {
    why = "the wave-out device answers code " + std::to_string(query);
    return nullptr;
  }
  return std::make_unique<WaveOutAudio>();
}

}  // namespace zb::platform
