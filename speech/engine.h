// The speech engines that whole texts can be handed to, and the dispatcher
// that routes every operation to the engine of the current EngineType:
// 3 the program's own Portuguese engine, 5 and 54 the two SAPI 5 interface
// sets, any other value SAPI 4.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace zb {

// The five operations every engine adapter offers.
class SpeechEngineAdapter {
 public:
  virtual ~SpeechEngineAdapter() = default;
  // False: the engine cannot be used and nothing else is called on it.
  virtual bool Start(int32_t voice, int32_t rate, int32_t pitch, std::string_view text) = 0;
  // Once, at shutdown, after a Start that answered true.
  virtual void Finish() = 0;
  // May return before the sound has ended.
  virtual void Speak(std::string_view text) = 0;
  // flag 0 is the wider question (between texts), 1 the wait after Start.
  virtual bool IsSpeaking(int32_t flag) = 0;
  virtual void Silence() = 0;
};

enum class EngineRoute { kZuvraTts, kSapi5, kSapi5Second, kSapi4 };

EngineRoute RouteForEngineType(int32_t engine_type);

// Puts an engine's adapter in its place in the routing table. Until an
// adapter is installed, its route answers Start with false.
void InstallSpeechEngine(EngineRoute route, std::unique_ptr<SpeechEngineAdapter> adapter);

// The dispatcher's start state: EngineType 4.
void SpeechEngineInitialise();
int32_t CurrentEngineType();

// Makes engine_type current and starts its engine; when it answers true,
// waits (pumping every 50 ms) until it no longer speaks.
bool SpeechEngineStart(int32_t voice, int32_t rate, int32_t pitch, int32_t engine_type,
                       std::string_view text);
void SpeechEngineFinish();
void SpeechEngineSpeak(std::string_view text);
// Serves pending messages first.
bool SpeechEngineIsSpeaking(int32_t flag);
void SpeechEngineSilence();

}  // namespace zb
