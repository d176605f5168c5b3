/*
 * Puts adapters over the system's speech APIs into the engine dispatcher's table, and lists those
 * APIs' voices numbered from 1. The list functions ask for an API object themselves and read
 * nothing from that table. NotifyWindow looks the console window up at each call instead of
 * keeping it.
 */
#include "system_voices/system_voices.h"

#include "base/text.h"
#include "console_link/console_link.h"
#include "speech/engine.h"
#include "system_voices/sapi4_engine.h"
#include "system_voices/sapi5_engine.h"
#include "system_voices/system_voice_apis.h"

namespace zb {
namespace {

using platform::ApiResult;

platform::WindowId NotifyWindow() {
  return Console().Window();
}

}  // namespace

void InstallSapi5Engines() {
  // The message queue is made first, so that it is destroyed after the
  // engines, whose voices report through it to the end.
  platform::CancelScheduled(0);
  const auto api = platform::SystemVoiceApi(NotifyWindow);
  InstallSpeechEngine(EngineRoute::kSapi5, MakeSapi5Engine(api));
  InstallSpeechEngine(EngineRoute::kSapi5Second, MakeSapi5SecondEngine(api));
}

void InstallSapi4Engine() {
  // The same order as for the other engines, repeated because this function can be called alone.
  platform::CancelScheduled(0);
  InstallSpeechEngine(EngineRoute::kSapi4,
                      std::make_unique<Sapi4Engine>(platform::SystemTtsApi(NotifyWindow)));
}

std::optional<std::vector<SystemVoice>> Sapi5Voices() {
  const auto api = platform::SystemVoiceApi(NotifyWindow);
  const auto voice = api->CreateVoice(platform::kSpVoiceClass);
  std::shared_ptr<platform::VoiceTokens> tokens;
  int32_t count = 0;
  // Only kFailed counts as an error here; a count of 0 gives an empty list, not nullopt.
  if (!voice || voice->GetVoices("", "", tokens) == ApiResult::kFailed || !tokens ||
      tokens->Count(count) == ApiResult::kFailed) {
    return std::nullopt;
  }
  std::vector<SystemVoice> voices;
  for (int32_t i = 0; i < count; ++i) {
    std::shared_ptr<const platform::VoiceToken> token;
    // Stops at the first unreadable token, keeping the voices before it, so the numbers have no
    // gaps.
    if (tokens->Item(i, token) == ApiResult::kFailed || !token) break;
    voices.push_back(SystemVoice{i + 1, Utf8ToCp1252(token->Description()), token->Language()});
  }
  return voices;
}

std::optional<std::vector<SystemVoice>> Sapi4Voices() {
  const auto api = platform::SystemTtsApi(NotifyWindow);
  const auto modes = api->CreateTtsEnum();
  if (!modes) return std::nullopt;
  modes->Reset();
  std::vector<SystemVoice> voices;
  platform::TtsModeInfo mode;
  while (modes->Next(mode) == ApiResult::kOk) {
    // The size is read before the push: the first mode gets 0 + 1 = 1.
    voices.push_back(SystemVoice{static_cast<int32_t>(voices.size() + 1), Utf8ToCp1252(mode.Name()),
                                 mode.language});
  }
  return voices;
}

}  // namespace zb
