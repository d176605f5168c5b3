// The text-to-speech objects of engine_mode_api.h over speech-dispatcher
// (the desktop's speech service). The audio destination is the service's
// own sound output, reached at the service's address: it cannot be created
// when that address cannot be known, the enumerator when the service cannot
// be reached. Speed and pitch are on the service's scale, -100 to 100 (0
// the voice's normal). A mode's module is the service's output module, its
// language as the service gives it, its name "module: voice" as the
// service names them.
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

#include "platform/system/messages.h"
#include "system_voices/engine_mode_api.h"

namespace zb::platform {

// The message the service's reports travel in to the notify window.
inline constexpr uint32_t kSpeechDispatcherReportMessage = 0x8057;

// The objects over speech-dispatcher at its address (SPEECHD_ADDRESS, or the
// user's own service, which is started when it is not running, except on the
// virtual clock: a headless run only uses a service that is already there).
// A service at a Unix socket that this program started ends by itself
// shortly after its last client has gone; one already running is left as
// it is. Reports go to the window notify_window answers when asked on the GUI
// thread (0: to the thread).
std::shared_ptr<TtsApi> SpeechDispatcherTtsApi(std::function<WindowId()> notify_window);

}  // namespace zb::platform
