// The second pair of system-voice adapters: the speech engines of
// EngineType 5 and 54, over automation-style voice objects (voice_api.h;
// libespeak-ng on Linux, the system's own on Windows). Their logic is the
// same step for step; they differ only in the class of the voice object
// they create and in how they assign the chosen voice to it. Each keeps its
// own state; the voice speaks in the background and the adapter watches it
// through the voice's speak-complete handle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "speech/engine.h"
#include "system_voices/voice_api.h"

namespace zb {

enum class VoiceAssignment {
  kByReference,    // the voice property's by-reference setter
  kNamedProperty,  // the property "Voice" put through the dispatch interface
};

class Sapi5Engine : public SpeechEngineAdapter {
 public:
  Sapi5Engine(std::shared_ptr<platform::SpeechVoiceApi> api, std::string voice_class,
              VoiceAssignment assignment);
  ~Sapi5Engine() override;

  bool Start(int32_t voice, int32_t rate, int32_t pitch, std::string_view text) override;
  void Finish() override;
  void Speak(std::string_view text) override;
  bool IsSpeaking(int32_t flag) override;
  void Silence() override;

 private:
  // Reaches the voice object (the running one, else a new one) and
  // connects to its events.
  bool Connect();
  // Disconnects from the events and lets the voice object go.
  void Release();

  std::shared_ptr<platform::SpeechVoiceApi> api_;
  std::string voice_class_;
  VoiceAssignment assignment_;
  std::shared_ptr<platform::SpeechVoice> voice_;
  std::shared_ptr<platform::SpeechVoiceEvents> events_;
  uint32_t events_cookie_ = 0;
  std::shared_ptr<platform::WaitHandle> completion_;
};

// The adapter of EngineType 5.
std::unique_ptr<Sapi5Engine> MakeSapi5Engine(std::shared_ptr<platform::SpeechVoiceApi> api);
// The adapter of EngineType 54.
std::unique_ptr<Sapi5Engine> MakeSapi5SecondEngine(std::shared_ptr<platform::SpeechVoiceApi> api);

}  // namespace zb
