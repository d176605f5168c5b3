// The system's voice objects as Windows has them. Which voices exist, and
// whether they can speak, is the machine's: under Wine there may be none,
// or voices that cannot speak. What must hold either way is tested.
#include <gtest/gtest.h>
#include <ocidl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The program's queue's function, not the system's macro of that name
// (which the test framework's headers bring in).
#undef PeekMessage

#include "console_link/testing/fake_console.h"
#include "platform/system/clock.h"
#include "platform/system/messages.h"
#include "system_voices/com_win32.h"
#include "system_voices/system_voice_apis.h"
#include "system_voices/voice_events_win32.h"

namespace zb::platform {
namespace {

TEST(ComResults, HresultsBecomeTheApisResults) {
  struct Case {
    HRESULT hr;
    ApiResult result;
  };
  const Case cases[] = {
      {S_OK, ApiResult::kOk},
      {S_FALSE, ApiResult::kFalse},
      {E_FAIL, ApiResult::kFailed},
      {E_NOTIMPL, ApiResult::kFailed},
      {E_INVALIDARG, ApiResult::kFailed},
      {REGDB_E_CLASSNOTREG, ApiResult::kFailed},
      {static_cast<HRESULT>(0x80045039), ApiResult::kFailed},  // a speech error: no voice
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResultOf(c.hr), c.result) << std::hex << c.hr;
  }
}

TEST(ComResults, TextsCrossToUtf16AndBack) {
  const std::string text = "Voc\xC3\xAA \xE2\x82\xAC";  // "Você €" in UTF-8
  const std::wstring wide = WideOfUtf8(text);
  EXPECT_EQ(wide, std::wstring(L"Voc\u00EA \u20AC"));
  EXPECT_EQ(Utf8OfWide(wide), text);
  EXPECT_EQ(WideOfUtf8(""), L"");
  const Bstr bstr(wide);
  EXPECT_EQ(bstr.View(), wide);
  EXPECT_EQ(Bstr().View(), L"");
}

// What a sink was told, in order.
class RecordedEvents : public SpeechVoiceEvents {
 public:
  void StartStream(int32_t stream) override { told.push_back("start " + std::to_string(stream)); }
  void EndStream(int32_t stream) override { told.push_back("end " + std::to_string(stream)); }
  std::vector<std::string> told;
};

// Calls the event object as the voice does: the stream number first, its
// position second (arguments come last first).
HRESULT CallEvent(IDispatch& events, DISPID id, int32_t stream) {
  VARIANT arguments[2];
  VariantInit(&arguments[0]);
  arguments[0].vt = VT_I4;
  arguments[0].lVal = 1234;
  VariantInit(&arguments[1]);
  arguments[1].vt = VT_I2;
  arguments[1].iVal = static_cast<SHORT>(stream);
  DISPPARAMS params = {arguments, nullptr, 2, 0};
  return events.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr,
                       nullptr, nullptr);
}

// Serves every queued message, as the GUI thread does.
void ServeQueue() {
  while (PeekMessage(std::nullopt, true)) {
  }
}

TEST(VoiceEvents, StreamStartAndEndReachTheirOwnSinkOnly) {
  UseVirtualClock();
  const auto mine = std::make_shared<RecordedEvents>();
  const auto other = std::make_shared<RecordedEvents>();
  const uint64_t number = RouteVoiceEvents(mine);
  const uint64_t other_number = RouteVoiceEvents(other);
  const ComPtr<IDispatch> events = VoiceEventDispatch(number, 0);
  ASSERT_TRUE(events);
  // It answers as the voice's event interface.
  EXPECT_TRUE(events.As<IDispatch>(kISpeechVoiceEvents));
  EXPECT_FALSE(events.As<IDispatch>(IID_IConnectionPointContainer));

  EXPECT_EQ(CallEvent(*events.Get(), 1, 7), S_OK);
  EXPECT_EQ(CallEvent(*events.Get(), 3, 7), S_OK);  // a word boundary: not passed on
  EXPECT_EQ(CallEvent(*events.Get(), 2, 7), S_OK);
  // Nothing is told before the GUI thread serves its queue.
  EXPECT_TRUE(mine->told.empty());
  ServeQueue();
  EXPECT_EQ(mine->told, (std::vector<std::string>{"start 7", "end 7"}));
  EXPECT_TRUE(other->told.empty());

  // From another thread, as the system's voice calls.
  std::thread([&] { EXPECT_EQ(CallEvent(*events.Get(), 1, 8), S_OK); }).join();
  ServeQueue();
  EXPECT_EQ(mine->told.back(), "start 8");

  // Once unrouted, its events are dropped.
  UnrouteVoiceEvents(number);
  EXPECT_EQ(CallEvent(*events.Get(), 2, 8), S_OK);
  ServeQueue();
  EXPECT_EQ(mine->told.size(), 3u);
  UnrouteVoiceEvents(other_number);
}

// A class no voice object is made of, and text that is no class.
TEST(SystemVoiceObjects, AnUnknownClassGivesNothing) {
  const auto api = SystemVoiceApi([] { return WindowId{0}; });
  for (const std::string_view id :
       {std::string_view("{3F2504E0-4F89-11D3-9A0C-0305E82C3301}"), std::string_view("SpVoice"),
        std::string_view(""), std::string_view("{96749377-3391-11D2-9EE3}")}) {
    EXPECT_FALSE(api->CreateVoice(id)) << id;
    EXPECT_FALSE(api->GetActiveVoice(id)) << id;
  }
}

class SystemVoiceObjects : public ::testing::TestWithParam<std::string_view> {
 protected:
  void SetUp() override { zb::testing::FakeConsoleReset(); }
  std::shared_ptr<SpeechVoiceApi> api_ = SystemVoiceApi([] { return WindowId{0}; });
};

// The voices the object lists, none or some; those of its tokens that are
// read answer what a token must.
int32_t ListedVoices(SpeechVoice& voice, std::shared_ptr<const VoiceToken>& first) {
  std::shared_ptr<VoiceTokens> tokens;
  const ApiResult listed = voice.GetVoices("", "", tokens);
  EXPECT_NE(listed, ApiResult::kFalse);
  if (listed != ApiResult::kOk) return 0;
  EXPECT_TRUE(tokens);
  if (!tokens) return 0;
  int32_t count = -1;
  if (tokens->Count(count) == ApiResult::kFailed) return 0;
  EXPECT_GE(count, 0);
  std::shared_ptr<const VoiceToken> token;
  EXPECT_EQ(tokens->Item(-1, token), ApiResult::kFailed);
  EXPECT_EQ(tokens->Item(count, token), ApiResult::kFailed);
  EXPECT_FALSE(token);
  for (int32_t i = 0; i < count; ++i) {
    token.reset();
    EXPECT_EQ(tokens->Item(i, token), ApiResult::kOk) << i;
    if (!token) return 0;
    EXPECT_FALSE(token->Id().empty()) << i;
    if (i == 0) first = token;
  }
  return count;
}

TEST_P(SystemVoiceObjects, AVoiceObjectAnswersWhateverVoicesTheSystemHas) {
  const auto voice = api_->CreateVoice(GetParam());
  if (!voice) {
    // The class is not registered on this machine: nothing, not a crash.
    EXPECT_FALSE(api_->GetActiveVoice(GetParam()));
    GTEST_SKIP() << "no voice object of class " << GetParam();
  }
  std::shared_ptr<const VoiceToken> first;
  const int32_t count = ListedVoices(*voice, first);

  // What the object is never given, whatever the system has.
  uint32_t cookie = 0;
  int32_t stream = 0;
  EXPECT_EQ(voice->ConnectEvents(nullptr, cookie), ApiResult::kFailed);
  EXPECT_EQ(voice->DisconnectEvents(12345), ApiResult::kFailed);
  EXPECT_EQ(voice->PutRefVoice(nullptr), ApiResult::kFailed);
  EXPECT_EQ(voice->PutRefVoice(std::make_shared<VoiceToken>("x", "x", "pt-br")),
            ApiResult::kFailed);
  EXPECT_EQ(
      voice->PutProperty("Voice", AutomationValue(std::make_shared<VoiceToken>("x", "x", "x"))),
      ApiResult::kFailed);
  EXPECT_EQ(voice->PutProperty("NoSuchProperty", AutomationValue(1)), ApiResult::kFailed);
  for (const int32_t rate : {-11, 11, 100}) {
    EXPECT_EQ(voice->SetRate(rate), ApiResult::kFailed) << rate;
  }
  for (const int32_t flags : {kSvsfIsXml | kSvsfIsNotXml, 64, kSvsfAsync | 32}) {
    EXPECT_EQ(voice->Speak(u"x", flags, stream), ApiResult::kFailed) << flags;
  }

  if (count == 0) {
    // Nothing can speak: a Speak is a failure, never a success.
    EXPECT_EQ(voice->Speak(u"Ol\u00e1", kSvsfAsync | kSvsfIsNotXml, stream), ApiResult::kFailed);
    return;
  }
  // A listed voice is taken by reference and through the named property.
  EXPECT_EQ(voice->PutRefVoice(first), ApiResult::kOk);
  EXPECT_EQ(voice->PutProperty("voice", AutomationValue(first)), ApiResult::kOk);
  std::shared_ptr<WaitHandle> done;
  if (voice->SpeakCompleteEvent(done) != ApiResult::kOk) {
    EXPECT_EQ(voice->Speak(u"Ol\u00e1", kSvsfAsync | kSvsfIsNotXml, stream), ApiResult::kFailed);
    return;
  }
  ASSERT_TRUE(done);
  // Nothing queued: the handle is signalled.
  EXPECT_EQ(done->Wait(0), WaitResult::kSignalled);
  if (voice->Speak(u"Ol\u00e1", kSvsfAsync | kSvsfIsNotXml, stream) == ApiResult::kOk) {
    // It is signalled again once the text has been said; the wait's bound
    // only keeps a broken system from holding the test.
    EXPECT_EQ(done->Wait(60000), WaitResult::kSignalled);
  }
}

INSTANTIATE_TEST_SUITE_P(BothClasses, SystemVoiceObjects,
                         ::testing::Values(kSpVoiceClass, kSpVoiceSecondClass));

}  // namespace
}  // namespace zb::platform
