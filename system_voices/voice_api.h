// The voice objects the second pair of system-voice adapters drives: voice
// objects of a class, found running or created; their event connection and
// interests; the voice token collection; the voice set by reference or by
// the named automation property "Voice"; the rate; Speak; and the
// speak-complete handle. The objects, calls and values are those of an
// automation-style speech API, and only those the adapters use. A voice
// speaks its texts one after the other, in order, in the background; its
// speak-complete handle is signalled while it has nothing more to say.
//
// GUI thread only, unless said otherwise.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/system/messages.h"
#include "system_voices/speech_api.h"

namespace zb::platform {

// The two voice classes.
inline constexpr std::string_view kSpVoiceClass = "{96749377-3391-11D2-9EE3-00C04F797396}";
inline constexpr std::string_view kSpVoiceSecondClass = "{D941651C-44E6-4C17-BADF-C36826FC3424}";

// Event interests: the events a connected sink is told of.
inline constexpr int32_t kSveStartInputStream = 2;
inline constexpr int32_t kSveEndInputStream = 4;
inline constexpr int32_t kSveAllEvents = 33790;

// Speak flags.
inline constexpr int32_t kSvsfDefault = 0;
inline constexpr int32_t kSvsfAsync = 1;             // returns at once
inline constexpr int32_t kSvsfPurgeBeforeSpeak = 2;  // drops everything queued and playing
inline constexpr int32_t kSvsfIsXml = 8;             // the text is markup (SSML)
inline constexpr int32_t kSvsfIsNotXml = 16;         // the text is plain text

// The message a voice's events travel in to the notify window.
inline constexpr uint32_t kSpeechVoiceEventMessage = 0x8058;

// One installed voice. A backend's tokens may carry more of their own.
class VoiceToken {
 public:
  VoiceToken(std::string id, std::string description, std::string language)
      : id_(std::move(id)), description_(std::move(description)), language_(std::move(language)) {}
  virtual ~VoiceToken() = default;
  const std::string& Id() const { return id_; }                    // the backend's name
  const std::string& Description() const { return description_; }  // for people, UTF-8
  const std::string& Language() const { return language_; }        // "pt-br"

 private:
  std::string id_;
  std::string description_;
  std::string language_;
};

class VoiceTokens {
 public:
  virtual ~VoiceTokens() = default;
  virtual ApiResult Count(int32_t& count) = 0;
  // index counts from 0.
  virtual ApiResult Item(int32_t index, std::shared_ptr<const VoiceToken>& token) = 0;
};

// The voice's events, on the GUI thread as it serves messages.
class SpeechVoiceEvents {
 public:
  virtual ~SpeechVoiceEvents() = default;
  // The voice began to synthesize the stream of a Speak.
  virtual void StartStream(int32_t stream_number) = 0;
  // It has handed the stream's last sample to the sound device.
  virtual void EndStream(int32_t stream_number) = 0;
};

// The speak-complete handle.
enum class WaitResult { kSignalled, kTimedOut, kFailed };
class WaitHandle {
 public:
  virtual ~WaitHandle() = default;
  // Waits at most timeout_ms on the program clock (a negative time: without
  // end) for the handle to be signalled, serving no messages.
  virtual WaitResult Wait(int64_t timeout_ms) = 0;
};

// An automation property's value: a number or an object.
using AutomationValue = std::variant<int32_t, std::shared_ptr<const VoiceToken>>;

// An object's dispatch interface: properties put by name.
class AutomationObject {
 public:
  virtual ~AutomationObject() = default;
  // Names compare without regard to case; an unknown name, or a value of
  // the wrong kind, is refused.
  virtual ApiResult PutProperty(std::string_view name, const AutomationValue& value) = 0;
};

class SpeechVoice : public AutomationObject {
 public:
  virtual ApiResult ConnectEvents(std::shared_ptr<SpeechVoiceEvents> sink, uint32_t& cookie) = 0;
  virtual ApiResult DisconnectEvents(uint32_t cookie) = 0;
  virtual ApiResult SetEventInterests(int32_t interests) = 0;
  // Attributes: "" for none, or "Name=...;Language=..." (values compare
  // without regard to case). Required ones filter; voices matching the
  // optional ones come first.
  virtual ApiResult GetVoices(std::string_view required, std::string_view optional,
                              std::shared_ptr<VoiceTokens>& tokens) = 0;
  // The voice of the texts spoken from now on (by reference).
  virtual ApiResult PutRefVoice(std::shared_ptr<const VoiceToken> token) = 0;
  // -10 to 10, 0 normal; other values are refused.
  virtual ApiResult SetRate(int32_t rate) = 0;
  virtual ApiResult SpeakCompleteEvent(std::shared_ptr<WaitHandle>& handle) = 0;
  // Speaks UTF-16 text. Flags other than those above, or markup and plain
  // at once, are refused. Without kSvsfAsync it returns when the text has
  // been spoken.
  virtual ApiResult Speak(std::u16string_view text, int32_t flags, int32_t& stream_number) = 0;
};

// Object creation and the lookup of running objects.
class SpeechVoiceApi {
 public:
  virtual ~SpeechVoiceApi() = default;
  // The running voice object of the class, registered as such; nothing when
  // none runs.
  virtual std::shared_ptr<SpeechVoice> GetActiveVoice(std::string_view class_id) = 0;
  // A new voice object of the class; nothing for an unknown class or when
  // the voices cannot start.
  virtual std::shared_ptr<SpeechVoice> CreateVoice(std::string_view class_id) = 0;
};

}  // namespace zb::platform
