/*
 * Puts one device, with a looping sound and voice streams beside it, in front of a replaceable
 * backend that does the actual playing. The calls check the handle, format and header state here
 * and pass what is left to Backend(), which makes a backend on first need. A block goes through
 * open, prepare, write, its finished message, unprepare and close, and the calls refuse steps
 * taken too early with a result code. The shared state sits in one function-local static with no
 * lock, so these functions belong to the GUI thread.
 */
#include "platform/audio/wave_out.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "base/text.h"
#include "platform/audio/audio_backend.h"
#include "platform/system/clock.h"

namespace zb::platform {
namespace {

struct WaveOut {
  std::unique_ptr<AudioBackend> backend;
  WaveOutHandle open = 0;  // the open device, 0 when closed
  WaveOutHandle next = 1;  // handles are never reused, so a stale one is invalid
  // Kept here rather than asked of the backend, so whoever replaces or stops the backend's loop
  // must update it too.
  bool looping = false;
};

WaveOut& State() {
  // The sound device's callback posts into the messages' queue: made before
  // this state, the queue is destroyed after it.
  static WaveOut state = [] {
    MakeQueue();
    return WaveOut{};
  }();
  return state;
}

// The sound card's backend, one per platform.
#if defined(_WIN32)
constexpr std::string_view kSoundCard = "waveout";
std::unique_ptr<AudioBackend> MakeSoundCardAudio(std::string& why) {
  return MakeWaveOutAudio(why);
}
#else
constexpr std::string_view kSoundCard = "sdl";
std::unique_ptr<AudioBackend> MakeSoundCardAudio(std::string& why) {
  return MakeSdlAudio(why);
}
#endif

void SoundIsOff(const std::string& why) {
  std::fprintf(stderr, "zelbar: %s; sound is off\n", why.c_str());
}

// The backend for a choice; a choice that cannot be had gives null with a
// line on standard error, an unknown one nothing.
std::unique_ptr<AudioBackend> MakeBackend(std::string_view choice) {
  if (choice == "null") return MakeNullAudio();
  std::string why;
  // rfind with position 0 can match only at the start, so this is a prefix test; the file name is
  // what follows the 7 characters of the prefix.
  if (choice.rfind("record:", 0) == 0) {
    const std::string file(choice.substr(7));
    if (file.empty()) {
      SoundIsOff("ZELBAR_AUDIO=record: names no file");
      return MakeNullAudio();
    }
    if (auto backend = MakeRecordAudio(file, why)) return backend;
    SoundIsOff(why);
    return MakeNullAudio();
  }
  // An empty choice means ZELBAR_AUDIO is unset or empty. It tries the card as the named choice
  // does, but falls back to null without a line when the clock is virtual, since nobody asked for
  // a card.
  if (choice == kSoundCard || choice.empty()) {
    if (ClockIsVirtual()) {
      // Blocks would finish in real time while the program's time jumps.
      if (!choice.empty()) SoundIsOff("the virtual clock cannot drive a sound device");
      return MakeNullAudio();
    }
    if (auto backend = MakeSoundCardAudio(why)) return backend;
    SoundIsOff("no sound device could be opened (" + why + ")");
    return MakeNullAudio();
  }
  return nullptr;
}

// The variable is read only while there is no backend, so a choice made earlier through
// SelectAudioBackend wins over it. An unknown value ends in null audio, which keeps the returned
// reference valid.
AudioBackend& Backend() {
  WaveOut& s = State();
  if (!s.backend) {
    const char* variable = std::getenv("ZELBAR_AUDIO");
    const std::string choice = variable ? variable : "";
    s.backend = MakeBackend(choice);
    if (!s.backend) {
      SoundIsOff("ZELBAR_AUDIO=" + choice + " is not " + std::string(kSoundCard) +
                 ", null or record:FILE.wav");
      s.backend = MakeNullAudio();
    }
  }
  return *s.backend;
}

bool FormatIsPlayable(const WaveFormat& f) {
  return (f.bits == 8 || f.bits == 16) && (f.channels == 1 || f.channels == 2) && f.rate >= 1 &&
         f.rate <= 400000;
}

// Handle 0 needs its own test: open is also 0 while the device is closed, and the two would
// compare equal.
bool IsOpen(WaveOutHandle handle) {
  return handle != 0 && handle == State().open;
}

// The caller must have checked that four bytes exist at the offset. The top byte is widened to
// unsigned before its shift, as it could otherwise reach the sign bit of an int. Bytes 0x11 0x2B 0
// 0 give 0x2B11, or 11025.
uint32_t Le32(std::span<const uint8_t> b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint16_t Le16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

bool IdIs(std::span<const uint8_t> b, size_t at, const char* id) {
  return EqualsIgnoreAsciiCase(std::string_view(reinterpret_cast<const char*>(b.data() + at), 4),
                               id);
}

// A PCM WAV image: its format and samples, or nothing. Chunks are walked
// within the image, with the pad byte after an odd size.
std::optional<std::pair<WaveFormat, std::span<const uint8_t>>> ReadWavImage(
    std::span<const uint8_t> image) {
  if (image.size() < 12 || !IdIs(image, 0, "RIFF") || !IdIs(image, 8, "WAVE")) return std::nullopt;
  std::optional<WaveFormat> format;
  size_t at = 12;
  while (at + 8 <= image.size()) {
    const uint32_t size = Le32(image, at + 4);
    const size_t body = at + 8;
    // A size larger than the rest of the image is cut to what is there, so the subspan below stays
    // inside the image and the next offset cannot wrap.
    const size_t available = std::min<size_t>(size, image.size() - body);
    if (IdIs(image, at, "fmt ")) {
      // The fields read are the format tag at 0 (1 is PCM), channels at 2, rate at 4 and bits at
      // 14, which need 16 bytes.
      if (available < 16 || Le16(image, body) != 1) return std::nullopt;
      format = WaveFormat{Le32(image, body + 4), Le16(image, body + 14), Le16(image, body + 2)};
    } else if (IdIs(image, at, "data")) {
      // The samples mean nothing without a format, so a data chunk ahead of the format chunk
      // rejects the image. The first data chunk ends the walk.
      if (!format) return std::nullopt;
      return std::make_pair(*format, image.subspan(body, available));
    }
    at = body + available + (size & 1);
  }
  return std::nullopt;
}

}  // namespace

int WaveOutOpen(WaveOutHandle& handle, const WaveFormat& format, WindowId notify_window) {
  WaveOut& s = State();
  // Both refusals come before any change: the caller's handle keeps its value and no handle number
  // is used up.
  if (s.open != 0) return kMmAllocated;
  if (!FormatIsPlayable(format)) return kWaveBadFormat;
  s.open = s.next++;
  Backend().Begin(format, notify_window, s.open);
  handle = s.open;
  return kMmNoError;
}

int WaveOutPrepareHeader(WaveOutHandle handle, WaveHeader& header) {
  if (!IsOpen(handle)) return kMmInvalidHandle;
  header.prepared = true;
  return kMmNoError;
}

int WaveOutWrite(WaveOutHandle handle, WaveHeader& header) {
  if (!IsOpen(handle)) return kMmInvalidHandle;
  if (!header.prepared) return kWaveUnprepared;
  Backend().Write(header.data, header.user);
  return kMmNoError;
}

int WaveOutUnprepareHeader(WaveOutHandle handle, WaveHeader& header) {
  if (!IsOpen(handle)) return kMmInvalidHandle;
  // The backend finds the block by its user value and data pointer together, so neither may change
  // between the write and this call.
  if (Backend().Holds(header.user, header.data.data())) return kWaveStillPlaying;
  header.prepared = false;
  return kMmNoError;
}

int WaveOutReset(WaveOutHandle handle) {
  if (!IsOpen(handle)) return kMmInvalidHandle;
  Backend().Reset();
  return kMmNoError;
}

int WaveOutClose(WaveOutHandle handle) {
  if (!IsOpen(handle)) return kMmInvalidHandle;
  if (Backend().Pending()) return kWaveStillPlaying;
  Backend().End();
  State().open = 0;
  return kMmNoError;
}

bool PlayLoopingSound(std::span<const uint8_t> wav_image) {
  const auto sound = ReadWavImage(wav_image);
  // The format is checked first, which makes BlockAlign at least 1; the size test then refuses a
  // sound shorter than one frame, including an empty one. A refused image leaves a sound already
  // looping as it was.
  if (!sound || !FormatIsPlayable(sound->first) ||
      sound->second.size() < sound->first.BlockAlign()) {
    return false;
  }
  // The samples are copied into a vector, so the caller may release the image once this returns.
  Backend().StartLoop(sound->first,
                      std::vector<uint8_t>(sound->second.begin(), sound->second.end()));
  State().looping = true;
  return true;
}

void StopLoopingSound() {
  WaveOut& s = State();
  // A second stop ends here, so the backend is told once per loop, and no backend is made just to
  // be stopped.
  if (!s.looping) return;
  Backend().StopLoop();
  s.looping = false;
}

bool LoopingSoundPlaying() {
  return State().looping;
}

std::shared_ptr<VoiceStream> OpenVoiceStream(std::string_view name, const WaveFormat& format) {
  if (!FormatIsPlayable(format)) return nullptr;
  return Backend().OpenVoiceStream(std::string(name), format);
}

bool SelectAudioBackend(std::string_view choice) {
  WaveOut& s = State();
  if (s.open != 0) return false;
  // An empty choice is refused here although MakeBackend takes it. What passes is a choice
  // MakeBackend knows, so the backend set below is not null.
  if (choice != "null" && choice != kSoundCard && choice.rfind("record:", 0) != 0) return false;
  // The loop is ended on the old backend while it still exists; the new one starts with no loop.
  if (s.backend && s.looping) s.backend->StopLoop();
  s.looping = false;
  // The old device goes first: only one sound device may be open at a time.
  s.backend.reset();
  s.backend = MakeBackend(choice);
  return true;
}

std::string AudioBackendName() {
  return Backend().Name();
}

}  // namespace zb::platform
