/*
 * Forwards speech calls to one of four engine adapters, chosen by a remembered engine type.
 * SpeechEngineStart sets that type, so it decides which engine the later speak, silence, finish
 * and busy calls reach, even when the start itself answered false; before a first start they go to
 * the SAPI 4 slot. The state is built on first use and shared by the whole process.
 */
#include "speech/engine.h"

#include <array>

#include "console_link/console_link.h"

namespace zb {
namespace {

// The place of an engine not yet built: it cannot be started.
class UnavailableEngine : public SpeechEngineAdapter {
 public:
  bool Start(int32_t, int32_t, int32_t, std::string_view) override { return false; }
  void Finish() override {}
  void Speak(std::string_view) override {}
  bool IsSpeaking(int32_t) override { return false; }
  void Silence() override {}
};

struct Dispatcher {
  int32_t engine_type = 4;
  std::array<std::unique_ptr<SpeechEngineAdapter>, 4> adapters;
};

// Each slot holds an object from the start, and InstallSpeechEngine swaps a null for an
// UnavailableEngine, so Current can dereference a slot without a check.
Dispatcher& State() {
  static Dispatcher dispatcher = [] {
    Dispatcher d;
    for (auto& adapter : d.adapters) adapter = std::make_unique<UnavailableEngine>();
    return d;
  }();
  return dispatcher;
}

SpeechEngineAdapter& Current() {
  Dispatcher& d = State();
  // The route's enum value is the slot index, so a further route needs a larger array.
  return *d.adapters[static_cast<size_t>(RouteForEngineType(d.engine_type))];
}

}  // namespace

EngineRoute RouteForEngineType(int32_t engine_type) {
  switch (engine_type) {
    case 3:
      return EngineRoute::kZuvraTts;
    case 5:
      return EngineRoute::kSapi5;
    case 54:
      return EngineRoute::kSapi5Second;
    default:
      return EngineRoute::kSapi4;
  }
}

void InstallSpeechEngine(EngineRoute route, std::unique_ptr<SpeechEngineAdapter> adapter) {
  if (!adapter) adapter = std::make_unique<UnavailableEngine>();
  State().adapters[static_cast<size_t>(route)] = std::move(adapter);
}

void SpeechEngineInitialise() {
  State().engine_type = 4;
}

int32_t CurrentEngineType() {
  return State().engine_type;
}

bool SpeechEngineStart(int32_t voice, int32_t rate, int32_t pitch, int32_t engine_type,
                       std::string_view text) {
  // Must come before Current(), which picks the adapter by this value.
  State().engine_type = engine_type;
  const bool ready = Current().Start(voice, rate, pitch, text);
  if (ready) {
    while (SpeechEngineIsSpeaking(1)) Console().Delay(50);
  }
  return ready;
}

void SpeechEngineFinish() {
  Current().Finish();
}

void SpeechEngineSpeak(std::string_view text) {
  Current().Speak(text);
}

bool SpeechEngineIsSpeaking(int32_t flag) {
  Console().PumpAllMessages();
  return Current().IsSpeaking(flag);
}

void SpeechEngineSilence() {
  Current().Silence();
}

}  // namespace zb
