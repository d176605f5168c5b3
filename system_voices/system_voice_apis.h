// The system's two speech APIs as this platform has them: on Linux
// speech-dispatcher (the engine modes) and libespeak-ng (the voice
// objects); on Windows the operating system's voice objects, and no engine
// modes.
#pragma once

#include <functional>
#include <memory>

#include "platform/system/messages.h"
#include "system_voices/engine_mode_api.h"
#include "system_voices/voice_api.h"

namespace zb::platform {

// Reports and events go to the window notify_window answers when asked on
// the GUI thread (0: to the thread).
std::shared_ptr<TtsApi> SystemTtsApi(std::function<WindowId()> notify_window);
std::shared_ptr<SpeechVoiceApi> SystemVoiceApi(std::function<WindowId()> notify_window);

}  // namespace zb::platform
