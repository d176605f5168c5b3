// The engine modes on Windows. The engine-mode speech API of the first
// adapter is not part of current Windows, and none is looked for: the
// enumerator delivers no mode and no engine can be selected, so the
// adapter's Start answers false and the speech service speaks with its own
// voices.
#include "system_voices/system_voice_apis.h"

namespace zb::platform {
namespace {

class NoAudioDestination : public AudioMultiMediaDevice {};

class NoModes : public TtsEnum {
 public:
  ApiResult Reset() override { return ApiResult::kOk; }
  ApiResult Next(TtsModeInfo&) override { return ApiResult::kFalse; }
  ApiResult Select(uint32_t, std::shared_ptr<TtsCentral>& central,
                   std::shared_ptr<AudioMultiMediaDevice>) override {
    central.reset();
    return ApiResult::kFailed;
  }
};

class NoEngineModes : public TtsApi {
 public:
  std::shared_ptr<AudioMultiMediaDevice> CreateAudioDestination() override {
    return std::make_shared<NoAudioDestination>();
  }
  std::shared_ptr<TtsEnum> CreateTtsEnum() override { return std::make_shared<NoModes>(); }
};

}  // namespace

std::shared_ptr<TtsApi> SystemTtsApi(std::function<WindowId()>) {
  return std::make_shared<NoEngineModes>();
}

}  // namespace zb::platform
