// The events of the system's voice objects, from the COM object the voice
// calls to the sink connected on the GUI thread. The voice may call on a
// thread of the system's (calls made from the multithreaded apartment) or
// on the GUI thread while it serves window messages; either way the event
// is posted to the notify window and handed to the sink when the GUI
// thread takes it from the queue.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <oaidl.h>

#include <cstdint>
#include <memory>

#include "platform/system/messages.h"
#include "system_voices/com_win32.h"
#include "system_voices/voice_api.h"

namespace zb::platform {

// The voice's event interface.
inline constexpr GUID kISpeechVoiceEvents = {
    0xa372acd1, 0x3bef, 0x4bbd, {0x8f, 0xfb, 0xcb, 0x3e, 0x2b, 0x41, 0x6a, 0xf8}};

// GUI thread: the number the sink's events are posted with, until
// UnrouteVoiceEvents; events of a number no longer routed are dropped.
uint64_t RouteVoiceEvents(std::shared_ptr<SpeechVoiceEvents> sink);
void UnrouteVoiceEvents(uint64_t number);

// The object to connect to the voice's event interface: any thread may call
// it; it posts the stream's start and end to window for the number's sink.
ComPtr<IDispatch> VoiceEventDispatch(uint64_t number, WindowId window);

}  // namespace zb::platform
