#include "system_voices/sapi5_engine.h"

#include "base/text.h"
#include "console_link/console_link.h"
#include "platform/system/messages.h"
#include "platform/window/window.h"

namespace zb {
namespace {

using platform::ApiResult;

// Flags of every Speak: asynchronous, not markup.
constexpr int32_t kSpeakFlags = platform::kSvsfAsync | platform::kSvsfIsNotXml;  // 17
// Flags of the Speak that silences: synchronous, purging.
constexpr int32_t kSilenceFlags = platform::kSvsfPurgeBeforeSpeak;  // 2
// How long IsSpeaking waits on the completion handle.
constexpr int64_t kCompletionWaitMs = 20;

// The voice's events: none is acted on.
class VoiceEvents : public platform::SpeechVoiceEvents {
 public:
  void StartStream(int32_t) override {}
  void EndStream(int32_t) override {}
};

std::u16string AnsiToUtf16(std::string_view cp1252) {
  std::u16string text;
  text.reserve(cp1252.size());
  for (const char c : cp1252) {
    text += static_cast<char16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(c)));
  }
  return text;
}

}  // namespace

Sapi5Engine::Sapi5Engine(std::shared_ptr<platform::SpeechVoiceApi> api, std::string voice_class,
                         VoiceAssignment assignment)
    : api_(std::move(api)),
      voice_class_(std::move(voice_class)),
      assignment_(assignment),
      events_(std::make_shared<VoiceEvents>()) {}

Sapi5Engine::~Sapi5Engine() {
  Release();
}

bool Sapi5Engine::Connect() {
  if (!api_) return false;
  voice_ = api_->GetActiveVoice(voice_class_);
  if (!voice_) voice_ = api_->CreateVoice(voice_class_);
  if (!voice_) return false;
  if (voice_->ConnectEvents(events_, events_cookie_) == ApiResult::kFailed) {
    voice_.reset();
    return false;
  }
  return true;
}

void Sapi5Engine::Release() {
  // A voice is kept only once connected.
  if (voice_) voice_->DisconnectEvents(events_cookie_);
  voice_.reset();
  completion_.reset();
}

bool Sapi5Engine::Start(int32_t voice, int32_t rate, int32_t, std::string_view) {
  Release();
  // The voice object, connected to its events (which no handler acts on).
  if (!Connect()) return false;
  voice_->SetEventInterests(platform::kSveAllEvents);
  // All installed voices; with none the engine cannot be used.
  std::shared_ptr<platform::VoiceTokens> tokens;
  int32_t count = 0;
  if (voice_->GetVoices("", "", tokens) == ApiResult::kFailed || !tokens ||
      tokens->Count(count) == ApiResult::kFailed || count == 0) {
    Release();
    return false;
  }
  // A voice number out of range gives the first voice at the normal rate.
  if (voice < 1 || voice > count) {
    voice = 1;
    rate = 0;
  }
  // The collection counts from 0, voice numbers from 1.
  std::shared_ptr<const platform::VoiceToken> token;
  if (tokens->Item(voice - 1, token) == ApiResult::kFailed || !token) {
    Release();
    return false;
  }
  // The voice is assigned in the adapter's way: by reference, or as the
  // automation property.
  const ApiResult assigned = assignment_ == VoiceAssignment::kByReference
                                 ? voice_->PutRefVoice(token)
                                 : static_cast<platform::AutomationObject&>(*voice_).PutProperty(
                                       "Voice", platform::AutomationValue(token));
  if (assigned == ApiResult::kFailed) {
    Release();
    return false;
  }
  // A rate the object refuses leaves it as it was.
  voice_->SetRate(rate);
  // The handle IsSpeaking waits on.
  voice_->SpeakCompleteEvent(completion_);
  return true;
}

void Sapi5Engine::Speak(std::string_view text) {
  const std::u16string spoken = AnsiToUtf16(text.empty() ? std::string_view(" ") : text);
  int32_t stream = 0;
  if (!voice_ || voice_->Speak(spoken, kSpeakFlags, stream) == ApiResult::kFailed) {
    platform::MessageBeep();
  }
}

bool Sapi5Engine::IsSpeaking(int32_t) {
  if (!completion_) return false;
  if (completion_->Wait(kCompletionWaitMs) == platform::WaitResult::kTimedOut) {
    // Still speaking: a wait blocked on messages looks again.
    platform::Post(Console().Window(), kEngineWakeMessage);
    return true;
  }
  return false;
}

void Sapi5Engine::Silence() {
  int32_t stream = 0;
  if (voice_) voice_->Speak(u" ", kSilenceFlags, stream);
  Console().Delay(50);
}

void Sapi5Engine::Finish() {
  // The speech going on ends before the voice is let go.
  while (IsSpeaking(0)) Console().Delay(300);
  Release();
}

std::unique_ptr<Sapi5Engine> MakeSapi5Engine(std::shared_ptr<platform::SpeechVoiceApi> api) {
  return std::make_unique<Sapi5Engine>(std::move(api), std::string(platform::kSpVoiceClass),
                                       VoiceAssignment::kByReference);
}

std::unique_ptr<Sapi5Engine> MakeSapi5SecondEngine(std::shared_ptr<platform::SpeechVoiceApi> api) {
  return std::make_unique<Sapi5Engine>(std::move(api), std::string(platform::kSpVoiceSecondClass),
                                       VoiceAssignment::kNamedProperty);
}

}  // namespace zb
