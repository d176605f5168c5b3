// Inside the wave-out device: where its sound goes. The device's own
// bookkeeping (handles, formats, prepared blocks) is wave_out.cpp's; a
// backend plays the blocks it is given and posts each block's 957 message
// when it is finished.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/wave_out.h"
#include "platform/system/messages.h"

namespace zb::platform {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string Name() const = 0;

  // A stream of blocks of one format begins; messages go to window.
  virtual void Begin(const WaveFormat& format, WindowId window, WaveOutHandle handle) = 0;
  virtual void Write(std::span<const uint8_t> data, uint64_t user) = 0;
  // Whether that block was written and is not finished yet.
  virtual bool Holds(uint64_t user, const uint8_t* data) = 0;
  // Whether any block is not finished yet.
  virtual bool Pending() = 0;
  // Finishes every block at once, posting their messages in order.
  virtual void Reset() = 0;
  virtual void End() = 0;

  virtual void StartLoop(const WaveFormat& format, std::vector<uint8_t> samples) = 0;
  virtual void StopLoop() = 0;

  // A stream of its own beside the blocks (wave_out.h). It stays usable
  // when the backend goes: it then plays nothing.
  virtual std::shared_ptr<VoiceStream> OpenVoiceStream(const std::string& name,
                                                       const WaveFormat& format) = 0;
};

std::unique_ptr<AudioBackend> MakeNullAudio();
// Nothing, with the reason in why, when the files cannot be written. The
// file is named in Windows-1252, as the program's texts are.
std::unique_ptr<AudioBackend> MakeRecordAudio(const std::string& file, std::string& why);
// Nothing, with the reason in why, when no sound card opens: through SDL2
// on Linux, through the desktop's wave-out functions on Windows.
std::unique_ptr<AudioBackend> MakeSdlAudio(std::string& why);
std::unique_ptr<AudioBackend> MakeWaveOutAudio(std::string& why);

}  // namespace zb::platform
