// The wave-out device: PCM blocks queued in order and played one after the
// other, each reported finished by message 957 posted to the window given at
// open (first parameter the device, second the block's user value). The
// calls and their result codes follow the desktop's wave-out functions, so
// the player above is written as it would be there. Besides the blocks the
// device plays one looping sound from a WAV image (the console's tones).
//
// The sound goes where ZELBAR_AUDIO says: "sdl" on Linux, "waveout" on
// Windows (the sound card, through SDL2 or the system's wave-out functions),
// "null" (nothing heard; blocks finish on the program clock at their
// real duration) or "record:FILE.wav" (like null, and everything played is
// appended to FILE.wav, with a line "rate bits channels bytes" per block in
// FILE.wav.log; a looping sound is appended once as it starts, with a line
// "loop rate bits channels bytes", and its end is logged as "loop stop"). Without the variable a
// sound card is tried, and when none opens, one line on standard error says that sound is off. On
// the virtual clock there is never a sound card: it cannot keep a card's pace.
//
// GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/system/messages.h"

namespace zb::platform {

struct WaveFormat {
  uint32_t rate = 11025;  // frames per second
  uint16_t bits = 8;      // 8 (unsigned) or 16 (signed)
  uint16_t channels = 1;  // 1 or 2, interleaved
  uint32_t BlockAlign() const { return (bits / 8u) * channels; }
  bool operator==(const WaveFormat&) const = default;
};

// Result codes, numbered as the desktop's wave-out functions number them.
inline constexpr int kMmNoError = 0;
inline constexpr int kMmError = 1;
inline constexpr int kMmAllocated = 4;      // the device is already open
inline constexpr int kMmInvalidHandle = 5;  // not the open device
inline constexpr int kMmNoDriver = 6;
inline constexpr int kMmNoMem = 7;
inline constexpr int kWaveBadFormat = 32;
inline constexpr int kWaveStillPlaying = 33;  // the block or device still has sound queued
inline constexpr int kWaveUnprepared = 34;

using WaveOutHandle = uint64_t;  // 0 is no device

// One block as the caller describes it. The samples stay the caller's and
// must stay valid until the block is reported finished (or the device is
// reset).
struct WaveHeader {
  std::span<const uint8_t> data;
  uint64_t user = 0;  // carried by the block's 957 message
  bool prepared = false;
};

inline constexpr uint32_t kWaveOutDoneMessage = 957;

// Opens the device for one format. Answers kMmAllocated while it is already
// open, kWaveBadFormat for a format other than 8 or 16 bits, 1 or 2
// channels, 1 to 400000 frames per second.
int WaveOutOpen(WaveOutHandle& handle, const WaveFormat& format, WindowId notify_window);
int WaveOutPrepareHeader(WaveOutHandle handle, WaveHeader& header);
// Queues a prepared block behind those already queued.
int WaveOutWrite(WaveOutHandle handle, WaveHeader& header);
// kWaveStillPlaying while the block has not been reported finished.
int WaveOutUnprepareHeader(WaveOutHandle handle, WaveHeader& header);
// Stops at once: every queued block is reported finished, in order.
int WaveOutReset(WaveOutHandle handle);
// kWaveStillPlaying while blocks are queued.
int WaveOutClose(WaveOutHandle handle);

// Plays the samples of a PCM WAV image over and over, replacing a looping
// sound already playing, until StopLoopingSound. False when the image is not
// a PCM WAV image the device can play.
bool PlayLoopingSound(std::span<const uint8_t> wav_image);
void StopLoopingSound();
bool LoopingSoundPlaying();

// A stream of sound beside the blocks, for a voice that plays its sound
// itself (a synthesizer working on a thread of its own): the sound card mixes
// it with the blocks and the looping sound; the record device writes it to
// the same file as it is played, each log line naming the stream. Any thread
// may use it.
class VoiceStream {
 public:
  virtual ~VoiceStream() = default;
  // Queues samples of the stream's format behind those not yet played.
  virtual void Write(std::span<const uint8_t> samples) = 0;
  // Drops every sample not yet played: the sound stops at once.
  virtual void Purge() = 0;
  // Milliseconds on the program clock until everything written so far has
  // been played; 0 once it has.
  virtual int64_t UnplayedMs() = 0;
};

// GUI thread: a voice stream on the device sound goes to now, named in the
// record device's log; nothing for a format the device cannot play.
std::shared_ptr<VoiceStream> OpenVoiceStream(std::string_view name, const WaveFormat& format);

// Chooses where sound goes ("sdl" or "waveout", "null" or
// "record:FILE.wav"), as ZELBAR_AUDIO does; the first wave-out call
// otherwise chooses by the variable. False, and nothing changed, for an unknown choice or while the
// device is open. A sound card that does not open gives null, with the line
// on standard error.
bool SelectAudioBackend(std::string_view choice);

// "sdl" or "waveout", "null" or "record:FILE.wav": where sound goes now.
std::string AudioBackendName();

}  // namespace zb::platform
