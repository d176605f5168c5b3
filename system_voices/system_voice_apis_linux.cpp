/*
 * Binds the two system speech APIs to speech-dispatcher and libespeak-ng, passing the
 * notify-window callback on without calling it here.
 */
#include "system_voices/espeak_voice_api.h"
#include "system_voices/speech_dispatcher_api.h"
#include "system_voices/system_voice_apis.h"

namespace zb::platform {

std::shared_ptr<TtsApi> SystemTtsApi(std::function<WindowId()> notify_window) {
  return SpeechDispatcherTtsApi(std::move(notify_window));
}

std::shared_ptr<SpeechVoiceApi> SystemVoiceApi(std::function<WindowId()> notify_window) {
  return EspeakVoiceApi(std::move(notify_window));
}

}  // namespace zb::platform
