// The first system-voice adapter: the speech engine of every EngineType but
// 3, 5 and 54, over an engine-mode text-to-speech API (engine_mode_api.h;
// on Linux speech-dispatcher's voices). It watches the engine through two
// notification sinks of its own, which count the texts handed over and not
// yet finished and tell whether audio is playing.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "speech/engine.h"
#include "system_voices/engine_mode_api.h"

namespace zb {

class Sapi4Engine : public SpeechEngineAdapter {
 public:
  explicit Sapi4Engine(std::shared_ptr<platform::TtsApi> api);
  ~Sapi4Engine() override;

  bool Start(int32_t voice, int32_t rate, int32_t pitch, std::string_view text) override;
  void Finish() override;
  void Speak(std::string_view text) override;
  bool IsSpeaking(int32_t flag) override;
  void Silence() override;

  // What the sinks keep; changed only by the engine's notifications.
  struct Progress {
    int32_t pending_texts = 0;  // handed over and not yet finished, >= 0
    bool audio_active = false;  // audio output started and not yet ended
  };

 private:
  // Releases every object held, as Finish does.
  void ReleaseAll();

  std::shared_ptr<platform::TtsApi> api_;
  std::shared_ptr<platform::AudioMultiMediaDevice> audio_destination_;
  std::shared_ptr<platform::TtsEnum> enumerator_;
  std::shared_ptr<platform::TtsCentral> central_;
  std::shared_ptr<platform::TtsBufNotifySink> text_sink_;
  std::shared_ptr<platform::TtsNotifySink> notify_sink_;
  uint32_t registration_key_ = 0;
  std::shared_ptr<Progress> progress_;
};

}  // namespace zb
