/*
 * Carries a voice's stream events from a COM callback to a C++ sink by way of a posted window
 * message. RouteVoiceEvents gives a sink a number, and the dispatch object made for that number
 * packs it with the event into the message. ServeVoiceEvent, the hook for that message, unpacks it
 * and looks the sink up. The table of sinks has no lock, so the callback side carries only the
 * number and never touches the table.
 */
#include "system_voices/voice_events_win32.h"

#include <atomic>
#include <map>

namespace zb::platform {
namespace {

// The events' dispatch numbers.
constexpr DISPID kStreamStart = 1;
constexpr DISPID kStreamEnd = 2;
enum class VoiceEvent : uint8_t { kStartStream = 1, kEndStream };

// The sinks connected, by the number their events are posted with (GUI
// thread).
using SinkTable = std::map<uint64_t, std::weak_ptr<SpeechVoiceEvents>>;
SinkTable& Sinks() {
  static SinkTable sinks;
  return sinks;
}

// The low byte of wparam is the event and the rest the sink's number: 770 is number 3 (770 >> 8)
// with event 2, kEndStream.
void ServeVoiceEvent(const Message& m) {
  const auto found = Sinks().find(m.wparam >> 8);
  if (found == Sinks().end()) return;
  // The locked pointer keeps the sink alive through the call, even if its handler lets go of the
  // last other reference.
  const auto sink = found->second.lock();
  if (!sink) return;
  const auto stream = static_cast<int32_t>(m.lparam);
  switch (static_cast<VoiceEvent>(m.wparam & 0xff)) {
    case VoiceEvent::kStartStream:
      sink->StartStream(stream);
      break;
    case VoiceEvent::kEndStream:
      sink->EndStream(stream);
      break;
  }
}

// The COM object the voice calls with its events: it only posts them, so
// it may be called on any thread.
class EventDispatch final : public IDispatch {
 public:
  EventDispatch(uint64_t number, WindowId window) : number_(number), window_(window) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    // The voice's event interface is answered with the plain IDispatch pointer, as its events
    // arrive through Invoke.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, kISpeechVoiceEvents)) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // Kept in a local because the member is gone after the delete.
    const ULONG left = --references_;
    // A COM object ends itself when its last reference goes.
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                   EXCEPINFO*, UINT*) override {
    if (id != kStreamStart && id != kStreamEnd) return S_OK;
    // The stream number is the first argument, which comes last.
    int32_t stream = 0;
    if (params && params->cArgs > 0) {
      VARIANT number;
      VariantInit(&number);
      // Converted into a local copy, leaving the caller's argument as it was; if that fails, the
      // stream number stays 0.
      if (SUCCEEDED(VariantChangeType(&number, &params->rgvarg[params->cArgs - 1], 0, VT_I4))) {
        stream = number.lVal;
      }
      VariantClear(&number);
    }
    const auto event = id == kStreamStart ? VoiceEvent::kStartStream : VoiceEvent::kEndStream;
    Post(window_, kSpeechVoiceEventMessage, (number_ << 8) | static_cast<uint8_t>(event), stream);
    return S_OK;
  }

 private:
  // Starts at 1, the creator's own reference.
  std::atomic<ULONG> references_{1};
  const uint64_t number_;
  const WindowId window_;
};

}  // namespace

// Numbers are not reused, so a late event cannot reach a newer sink. The table holds the sink
// weakly: the caller must keep it alive.
uint64_t RouteVoiceEvents(std::shared_ptr<SpeechVoiceEvents> sink) {
  static uint64_t next_number = 1;
  const uint64_t number = next_number++;
  Sinks()[number] = std::move(sink);
  SetMessageHook(kSpeechVoiceEventMessage, ServeVoiceEvent);
  return number;
}

void UnrouteVoiceEvents(uint64_t number) {
  Sinks().erase(number);
}

ComPtr<IDispatch> VoiceEventDispatch(uint64_t number, WindowId window) {
  return ComPtr<IDispatch>(std::make_unique<EventDispatch>(number, window).release());
}

}  // namespace zb::platform
