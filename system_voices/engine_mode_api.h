// The text-to-speech objects the first system-voice adapter drives: an
// audio destination, an enumerator of engine modes, the engine's central
// object with its attributes, and the two notification sinks the adapter
// hands in. The objects, calls and notifications are those of a classic
// engine-mode speech API, and only those the adapter uses. The engine's
// reports reach the sinks on the GUI thread only.
//
// GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "system_voices/speech_api.h"

namespace zb::platform {

// The character set of plain text (the only one accepted).
inline constexpr uint32_t kCharsetText = 0;

// Where the engine's sound goes.
class AudioMultiMediaDevice {
 public:
  virtual ~AudioMultiMediaDevice() = default;
};

struct TtsModeInfo {
  uint32_t mode_id = 0;  // what Select takes
  std::string module;    // the engine (or output module) that speaks it
  std::string voice;     // the voice's name in that engine
  std::string language;  // as the engine gives it ("pt-BR")
  std::string variant;   // "none" when the voice has none
  // "module: voice" in UTF-8.
  std::string Name() const { return module + ": " + voice; }
};

// Engine notifications. Time stamps are the program clock's milliseconds.
class TtsNotifySink {
 public:
  virtual ~TtsNotifySink() = default;
  virtual ApiResult AudioStart(uint64_t time_stamp) = 0;
  virtual ApiResult AudioStop(uint64_t time_stamp) = 0;
};

// Text-buffer notifications, for the text they were handed in with.
class TtsBufNotifySink {
 public:
  virtual ~TtsBufNotifySink() = default;
  virtual ApiResult TextDataDone(uint64_t time_stamp, uint32_t flags) = 0;
  virtual ApiResult TextDataStarted(uint64_t time_stamp) = 0;
};

// Speed and pitch on the engine's scale. The values are read as signed
// numbers of their width, so a negative setting passed through unchanged
// keeps its meaning; a value off the scale is refused.
class TtsAttributes {
 public:
  virtual ~TtsAttributes() = default;
  virtual ApiResult SpeedSet(uint32_t speed) = 0;
  virtual ApiResult PitchSet(uint16_t pitch) = 0;
};

class TtsCentral {
 public:
  virtual ~TtsCentral() = default;
  virtual ApiResult Register(std::shared_ptr<TtsNotifySink> sink, uint32_t& key) = 0;
  virtual ApiResult UnRegister(uint32_t key) = 0;
  // data: Windows-1252 text with its terminating zero (what follows a zero
  // is not read). Flags other than 0 (tagged text) are refused.
  virtual ApiResult TextData(uint32_t character_set, uint32_t flags, std::span<const char> data,
                             std::shared_ptr<TtsBufNotifySink> sink) = 0;
  // Stops the sound and discards every queued text.
  virtual ApiResult AudioReset() = 0;
  // Nothing when the engine has no attributes object.
  virtual std::shared_ptr<TtsAttributes> QueryAttributes() = 0;
};

class TtsEnum {
 public:
  virtual ~TtsEnum() = default;
  virtual ApiResult Reset() = 0;
  // The next mode: kOk with mode filled, kFalse at the end (not a failure).
  virtual ApiResult Next(TtsModeInfo& mode) = 0;
  // Creates the engine of a mode, its sound going to the destination.
  virtual ApiResult Select(uint32_t mode_id, std::shared_ptr<TtsCentral>& central,
                           std::shared_ptr<AudioMultiMediaDevice> destination) = 0;
};

// Object creation. Nothing when the object cannot be created.
class TtsApi {
 public:
  virtual ~TtsApi() = default;
  virtual std::shared_ptr<AudioMultiMediaDevice> CreateAudioDestination() = 0;
  virtual std::shared_ptr<TtsEnum> CreateTtsEnum() = 0;
};

}  // namespace zb::platform
