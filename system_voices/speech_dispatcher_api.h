// The text-to-speech objects the first system-voice adapter drives, over
// speech-dispatcher (the desktop's speech service): an audio destination, an
// enumerator of engine modes, the engine's central object with its
// attributes, and the two notification sinks the adapter hands in. The
// objects, calls and notifications are those of a classic engine-mode
// speech API, and only those the adapter uses.
//
// Modes are speech-dispatcher's voices: every voice of every output module,
// Brazilian Portuguese voices first, then the rest, each group in module
// order and then in the order the service lists them. The list is fetched
// once per process (the service takes seconds to give it).
//
// The engine's central object is one connection to the service. A text
// handed to it is queued behind the texts still being spoken. Its reports
// reach the sinks on the GUI thread only: the start of a text (and of audio,
// when the engine was quiet) at once, while TextData hands it over; its end,
// as the service reports the end or the cancelling of the text on a thread
// of its library, through a message posted to the notify window and served
// when the GUI thread takes it from the queue. Reports of texts dropped by
// AudioReset are absorbed. When the service goes away, or a text the service
// began never ends (its sound output failing), every text still queued is
// reported done.
//
// GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/system/messages.h"
#include "system_voices/speech_api.h"

namespace zb::platform {

// The message the service's reports travel in to the notify window.
inline constexpr uint32_t kSpeechDispatcherReportMessage = 0x8057;

// The character set of plain text (the only one accepted).
inline constexpr uint32_t kCharsetText = 0;

// Where the engine's sound goes. With speech-dispatcher it is the service's
// own sound output, reached at the service's address.
class AudioMultiMediaDevice {
 public:
  virtual ~AudioMultiMediaDevice() = default;
};

struct TtsModeInfo {
  uint32_t mode_id = 0;  // what Select takes
  std::string module;    // the service's output module
  std::string voice;     // the voice's name in that module
  std::string language;  // as the service gives it ("pt-BR")
  std::string variant;   // "none" when the voice has none
  // "module: voice" in UTF-8, as the service names them.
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

// Speed and pitch on speech-dispatcher's scale, -100 to 100 (0 the voice's
// normal). The values are read as signed numbers of their width, so a
// negative setting passed through unchanged keeps its meaning; a value off
// the scale is refused.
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

// Object creation. Nothing when the object cannot be created: the audio
// destination when the service's address cannot be known, the enumerator
// when the service cannot be reached.
class TtsApi {
 public:
  virtual ~TtsApi() = default;
  virtual std::shared_ptr<AudioMultiMediaDevice> CreateAudioDestination() = 0;
  virtual std::shared_ptr<TtsEnum> CreateTtsEnum() = 0;
};

// The objects over speech-dispatcher at its address (SPEECHD_ADDRESS, or the
// user's own service, which is started when it is not running, except on the
// virtual clock: a headless run only uses a service that is already there).
// Reports go to the window notify_window answers when asked on the GUI
// thread (0: to the thread).
std::shared_ptr<TtsApi> SpeechDispatcherTtsApi(std::function<WindowId()> notify_window);

}  // namespace zb::platform
