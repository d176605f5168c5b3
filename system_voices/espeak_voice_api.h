// The voice objects of voice_api.h over libespeak-ng in this process: voice
// objects of two classes (both speak the same way); a new one is
// registered as the running one of its class.
//
// The voices are espeak-ng's, Brazilian Portuguese ones first, then the
// rest in espeak-ng's order. A voice object speaks its texts one after the
// other, in order, on a synthesizer thread of its own; its sound goes to
// the wave-out device's mixer as a voice stream of its own (wave_out.h).
// Its speak-complete handle is signalled while it has nothing more to say:
// nothing queued, nothing being synthesized, and the last sample played.
//
// GUI thread only, unless said otherwise.
#pragma once

#include <functional>
#include <memory>

#include "platform/system/messages.h"
#include "system_voices/voice_api.h"

namespace zb::platform {

// The objects over libespeak-ng. Events go to the window notify_window
// answers when asked on the GUI thread (0: to the thread).
std::shared_ptr<SpeechVoiceApi> EspeakVoiceApi(std::function<WindowId()> notify_window);

}  // namespace zb::platform
