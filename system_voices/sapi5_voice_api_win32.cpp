// The voice objects of voice_api.h over the operating system's speech
// voices, through their automation interface (ISpeechVoice) and COM. The
// voices, their order and how they speak are the system's. Every interface
// is held by ComPtr, every HRESULT becomes an ApiResult. Events reach the
// connected sinks through voice_events_win32.h.
#include <windows.h>
// After windows.h, which they need.
#include <ocidl.h>
#include <oleauto.h>
#include <sapi.h>

#include <algorithm>
#include <atomic>
#include <cwctype>
#include <map>

#include "system_voices/com_win32.h"
#include "system_voices/system_voice_apis.h"
#include "system_voices/voice_events_win32.h"

namespace zb::platform {
namespace {

// The voice interface.
constexpr GUID kISpeechVoice = {
    0x269316d8, 0x57bd, 0x11d2, {0x9e, 0xee, 0x00, 0xc0, 0x4f, 0x79, 0x73, 0x96}};

// Speak refuses a flag outside this set instead of passing it to the system. Both combinations the
// engine uses, 17 and 2, lie within it.
constexpr int32_t kKnownSpeakFlags =
    kSvsfAsync | kSvsfPurgeBeforeSpeak | kSvsfIsXml | kSvsfIsNotXml;

// "409;9" → "en-us": the first language of a token's Language attribute.
std::string LanguageName(std::wstring_view attribute) {
  // Without a semicolon find gives npos, and substr then takes the whole attribute.
  const std::wstring first(attribute.substr(0, attribute.find(L';')));
  wchar_t* end = nullptr;
  // The attribute is hexadecimal without a prefix: "409" gives 0x409, which is 1033.
  const unsigned long id = std::wcstoul(first.c_str(), &end, 16);
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  // Only a complete hexadecimal number that fits the 16 bits of a LANGID is looked up.
  // LCIDToLocaleName counts the terminating null, so 1 or less means that there is no name. In
  // these cases the attribute is returned as it stands, so the voice still has some language text.
  if (first.empty() || *end != L'\0' || id == 0 || id > 0xffff ||
      LCIDToLocaleName(MAKELCID(static_cast<LANGID>(id), SORT_DEFAULT), name,
                       LOCALE_NAME_MAX_LENGTH, 0) <= 1) {
    return Utf8OfWide(attribute);
  }
  std::wstring lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return Utf8OfWide(lower);
}

// Carries the COM token along with the plain texts, so that SapiVoice can get back from a
// VoiceToken to the object the system expects. Members are destroyed in reverse order, so token_
// is released while apartment_ is still held; the other classes here declare the apartment first
// for the same reason.
class SapiVoiceToken : public VoiceToken {
 public:
  SapiVoiceToken(std::shared_ptr<ComApartment> apartment, ComPtr<ISpeechObjectToken> token,
                 std::string id, std::string description, std::string language)
      : VoiceToken(std::move(id), std::move(description), std::move(language)),
        apartment_(std::move(apartment)),
        token_(std::move(token)) {}
  // Borrowed: the caller must keep this token alive while it uses the pointer.
  ISpeechObjectToken* Com() const { return token_.Get(); }

 private:
  std::shared_ptr<ComApartment> apartment_;
  ComPtr<ISpeechObjectToken> token_;
};

std::shared_ptr<const VoiceToken> TokenOf(std::shared_ptr<ComApartment> apartment,
                                          ComPtr<ISpeechObjectToken> token) {
  Bstr id;
  Bstr description;
  Bstr language;
  // A text that cannot be read does not lose the voice. The token is still delivered, so the voice
  // keeps its place and the voice numbers do not shift.
  if (FAILED(token->get_Id(id.Put()))) id.Put();
  if (FAILED(token->GetDescription(0, description.Put()))) description.Put();
  Bstr language_key(L"Language");
  if (FAILED(token->GetAttribute(language_key.Get(), language.Put()))) language.Put();
  return std::make_shared<SapiVoiceToken>(std::move(apartment), std::move(token),
                                          Utf8OfWide(id.View()), Utf8OfWide(description.View()),
                                          LanguageName(language.View()));
}

class SapiTokens : public VoiceTokens {
 public:
  SapiTokens(std::shared_ptr<ComApartment> apartment, ComPtr<ISpeechObjectTokens> tokens)
      : apartment_(std::move(apartment)), tokens_(std::move(tokens)) {}

  ApiResult Count(int32_t& count) override {
    LONG n = 0;
    const HRESULT hr = tokens_->get_Count(&n);
    // On failure the caller's count is left untouched.
    if (FAILED(hr) || n < 0) return ApiResult::kFailed;
    count = static_cast<int32_t>(n);
    return ResultOf(hr);
  }
  ApiResult Item(int32_t index, std::shared_ptr<const VoiceToken>& token) override {
    // Only the lower bound is checked here. An index past the end is left to the collection, and
    // its error or a missing item becomes kFailed.
    if (index < 0) return ApiResult::kFailed;
    ComPtr<ISpeechObjectToken> item;
    if (FAILED(tokens_->Item(index, item.Put())) || !item) return ApiResult::kFailed;
    token = TokenOf(apartment_, std::move(item));
    return ApiResult::kOk;
  }

 private:
  std::shared_ptr<ComApartment> apartment_;
  ComPtr<ISpeechObjectTokens> tokens_;
};

// The voice's own handle: valid while the voice lives, which this holds.
class SpeakCompleteHandle : public WaitHandle {
 public:
  SpeakCompleteHandle(std::shared_ptr<ComApartment> apartment, ComPtr<ISpeechVoice> voice,
                      HANDLE handle)
      : apartment_(std::move(apartment)), voice_(std::move(voice)), handle_(handle) {}

  // The system's wait, in real time.
  WaitResult Wait(int64_t timeout_ms) override {
    // A negative timeout waits without limit. INFINITE is the largest DWORD, so a finite timeout
    // is capped one below it and can neither wrap around nor turn into an endless wait; 20 passes
    // as 20.
    const DWORD wait =
        timeout_ms < 0 ? INFINITE : static_cast<DWORD>(std::min<int64_t>(timeout_ms, INFINITE - 1));
    switch (WaitForSingleObject(handle_, wait)) {
      case WAIT_OBJECT_0:
        return WaitResult::kSignalled;
      case WAIT_TIMEOUT:
        return WaitResult::kTimedOut;
      default:
        // The engine takes only kTimedOut as still speaking, so a wait that fails ends its loop in
        // Finish instead of keeping it going.
        return WaitResult::kFailed;
    }
  }

 private:
  std::shared_ptr<ComApartment> apartment_;
  ComPtr<ISpeechVoice> voice_;
  // Belongs to the voice and is therefore not closed here.
  HANDLE handle_;
};

class SapiVoice : public SpeechVoice {
 public:
  SapiVoice(std::shared_ptr<ComApartment> apartment, ComPtr<ISpeechVoice> voice,
            std::function<WindowId()> notify_window)
      : apartment_(std::move(apartment)),
        voice_(std::move(voice)),
        notify_window_(std::move(notify_window)) {}
  // DisconnectEvents erases the entry even when the system answers with an error, so the loop
  // comes to an end.
  ~SapiVoice() override {
    while (!connections_.empty()) DisconnectEvents(connections_.begin()->first);
  }

  // Sets a property by its name through IDispatch: the name is turned into a dispatch id, then
  // Invoke puts the value. A number goes as a plain put, a voice token as a put by reference.
  ApiResult PutProperty(std::string_view name, const AutomationValue& value) override {
    Bstr wide_name(WideOfUtf8(name));
    LPOLESTR names[] = {wide_name.Get()};
    DISPID id = 0;
    if (FAILED(voice_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
      return ApiResult::kFailed;
    }
    VARIANT argument;
    VariantInit(&argument);
    WORD how = DISPATCH_PROPERTYPUT;
    if (const auto* number = std::get_if<int32_t>(&value)) {
      argument.vt = VT_I4;
      argument.lVal = *number;
    } else {
      // The cast gives null for a null token and for one that was not made by this file, as
      // neither has a COM object to hand over.
      const auto* token = dynamic_cast<const SapiVoiceToken*>(
          std::get<std::shared_ptr<const VoiceToken>>(value).get());
      if (!token) return ApiResult::kFailed;
      // Held by the token for the call; the argument is not cleared.
      argument.vt = VT_DISPATCH;
      argument.pdispVal = token->Com();
      how = DISPATCH_PROPERTYPUTREF;
    }
    // Invoke requires the new value of a property put to be a named argument with this id, hence
    // one argument and one name in params.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&argument, &named, 1, 1};
    HRESULT hr =
        voice_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, how, &params, nullptr, nullptr, nullptr);
    // An object property may be offered as a plain put only.
    if (hr == DISP_E_MEMBERNOTFOUND && how == DISPATCH_PROPERTYPUTREF) {
      hr = voice_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr,
                          nullptr, nullptr);
    }
    return ResultOf(hr);
  }

  ApiResult ConnectEvents(std::shared_ptr<SpeechVoiceEvents> sink, uint32_t& cookie) override {
    if (!sink) return ApiResult::kFailed;
    const auto container =
        voice_.template As<IConnectionPointContainer>(IID_IConnectionPointContainer);
    if (!container) return ApiResult::kFailed;
    ComPtr<IConnectionPoint> point;
    if (FAILED(container->FindConnectionPoint(kISpeechVoiceEvents, point.Put())) || !point) {
      return ApiResult::kFailed;
    }
    // The route must exist before Advise, because the dispatch object carries its number and
    // events may come as soon as the connection is made.
    const uint64_t number = RouteVoiceEvents(sink);
    // The window is asked for at each connection and not when the voice is made, so it may come
    // into being later. Without a function it is 0.
    const ComPtr<IDispatch> events =
        VoiceEventDispatch(number, notify_window_ ? notify_window_() : 0);
    DWORD advised = 0;
    if (!events || FAILED(point->Advise(events.Get(), &advised))) {
      // Takes the route back, so a failed connection leaves nothing behind.
      UnrouteVoiceEvents(number);
      return ApiResult::kFailed;
    }
    cookie = advised;
    // The system's cookie is the key by which DisconnectEvents finds the connection point, the
    // route and the sink again.
    connections_[advised] = Connection{std::move(point), number, std::move(sink)};
    return ApiResult::kOk;
  }

  ApiResult DisconnectEvents(uint32_t cookie) override {
    const auto found = connections_.find(cookie);
    // An unknown cookie, or one already disconnected, is refused without a call to the system.
    if (found == connections_.end()) return ApiResult::kFailed;
    // The source is disconnected before the route goes, so an event sent until then still finds
    // its sink. The result is kept for the answer, but route and entry are removed whatever it is.
    const HRESULT hr = found->second.point->Unadvise(cookie);
    UnrouteVoiceEvents(found->second.number);
    connections_.erase(found);
    return ResultOf(hr);
  }

  ApiResult SetEventInterests(int32_t interests) override {
    // The leading :: picks the enumeration of the speech header; without it the name would mean
    // the event sink class of this namespace.
    return ResultOf(voice_->put_EventInterests(static_cast<::SpeechVoiceEvents>(interests)));
  }

  ApiResult GetVoices(std::string_view required, std::string_view optional,
                      std::shared_ptr<VoiceTokens>& tokens) override {
    Bstr required_wide(WideOfUtf8(required));
    Bstr optional_wide(WideOfUtf8(optional));
    ComPtr<ISpeechObjectTokens> found;
    if (FAILED(voice_->GetVoices(required_wide.Get(), optional_wide.Get(), found.Put())) ||
        !found) {
      return ApiResult::kFailed;
    }
    tokens = std::make_shared<SapiTokens>(apartment_, std::move(found));
    return ApiResult::kOk;
  }

  ApiResult PutRefVoice(std::shared_ptr<const VoiceToken> token) override {
    // As in PutProperty, only a token made here has the COM object that putref_Voice needs.
    const auto* own = dynamic_cast<const SapiVoiceToken*>(token.get());
    if (!own) return ApiResult::kFailed;
    return ResultOf(voice_->putref_Voice(own->Com()));
  }

  ApiResult SetRate(int32_t rate) override {
    // Rates run from -10 to 10. One outside is refused before the call, so the voice keeps the
    // rate it had.
    if (rate < -10 || rate > 10) return ApiResult::kFailed;
    return ResultOf(voice_->put_Rate(rate));
  }

  // The handle object gets its own reference to the voice, so the system handle stays valid even
  // if this SapiVoice is let go first.
  ApiResult SpeakCompleteEvent(std::shared_ptr<WaitHandle>& handle) override {
    LONG value = 0;
    if (FAILED(voice_->SpeakCompleteEvent(&value)) || value == 0) return ApiResult::kFailed;
    // The automation interface gives the handle as a number.
    handle = std::make_shared<SpeakCompleteHandle>(
        apartment_, voice_, reinterpret_cast<HANDLE>(static_cast<intptr_t>(value)));
    return ApiResult::kOk;
  }

  ApiResult Speak(std::u16string_view text, int32_t flags, int32_t& stream_number) override {
    // Text cannot be markup and plain at once, so both XML flags together are refused, as is an
    // unknown bit.
    if ((flags & ~kKnownSpeakFlags) != 0 ||
        ((flags & kSvsfIsXml) != 0 && (flags & kSvsfIsNotXml) != 0)) {
      return ApiResult::kFailed;
    }
    // wchar_t has 16 bits on Windows, so the UTF-16 units can be taken as they are. The length
    // goes along because a view need not end in a null.
    Bstr wide(std::wstring_view(reinterpret_cast<const wchar_t*>(text.data()), text.size()));
    LONG stream = 0;
    const HRESULT hr =
        voice_->Speak(wide.Get(), static_cast<SpeechVoiceSpeakFlags>(flags), &stream);
    // The caller's stream number changes only when the text was accepted.
    if (SUCCEEDED(hr)) stream_number = static_cast<int32_t>(stream);
    return ResultOf(hr);
  }

 private:
  struct Connection {
    ComPtr<IConnectionPoint> point;
    uint64_t number = 0;
    std::shared_ptr<SpeechVoiceEvents> sink;
  };

  std::shared_ptr<ComApartment> apartment_;
  ComPtr<ISpeechVoice> voice_;
  std::function<WindowId()> notify_window_;
  std::map<DWORD, Connection> connections_;
};

// The output is meant for use only when the answer is true; the callers leave it uninitialised and
// return null otherwise.
bool ClassOf(std::string_view class_id, CLSID& clsid) {
  const std::wstring wide = WideOfUtf8(class_id);
  return !wide.empty() && SUCCEEDED(CLSIDFromString(wide.c_str(), &clsid));
}

// Tokens, collections, voices and handles made from here share this one apartment and hold it
// themselves, so they may outlive this object.
class SapiVoiceApi : public SpeechVoiceApi {
 public:
  explicit SapiVoiceApi(std::function<WindowId()> notify_window)
      : apartment_(std::make_shared<ComApartment>()), notify_window_(std::move(notify_window)) {}

  std::shared_ptr<SpeechVoice> GetActiveVoice(std::string_view class_id) override {
    CLSID clsid;
    if (!apartment_->Usable() || !ClassOf(class_id, clsid)) return nullptr;
    ComPtr<IUnknown> running;
    // Fails when no object of the class is registered as running. The engine takes the null as the
    // sign to create a voice of its own.
    if (FAILED(GetActiveObject(clsid, nullptr, running.Put())) || !running) return nullptr;
    // A running object without the voice interface gives an empty pointer, which Wrap turns into
    // null.
    return Wrap(running.template As<ISpeechVoice>(kISpeechVoice));
  }

  std::shared_ptr<SpeechVoice> CreateVoice(std::string_view class_id) override {
    CLSID clsid;
    if (!apartment_->Usable() || !ClassOf(class_id, clsid)) return nullptr;
    ComPtr<ISpeechVoice> voice;
    // The class may be served from within this process or from a separate one on the same machine.
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                kISpeechVoice, voice.PutVoid()))) {
      return nullptr;
    }
    return Wrap(std::move(voice));
  }

 private:
  std::shared_ptr<SpeechVoice> Wrap(ComPtr<ISpeechVoice> voice) {
    if (!voice) return nullptr;
    return std::make_shared<SapiVoice>(apartment_, std::move(voice), notify_window_);
  }

  std::shared_ptr<ComApartment> apartment_;
  std::function<WindowId()> notify_window_;
};

}  // namespace

std::shared_ptr<SpeechVoiceApi> SystemVoiceApi(std::function<WindowId()> notify_window) {
  return std::make_shared<SapiVoiceApi>(std::move(notify_window));
}

}  // namespace zb::platform
