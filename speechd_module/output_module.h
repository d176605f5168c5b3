// The output module's commands: each command the parser completes is
// answered here, on the speaking thread — INIT starts our voices, AUDIO
// chooses where sound goes, SET keeps the settings, a message is spoken
// by the speaking session, LIST VOICES names our voices, QUIT releases
// everything.
#pragma once

#include <cstdint>

#include "speechd_module/module_config.h"
#include "speechd_module/protocol_parser.h"
#include "speechd_module/protocol_writer.h"
#include "speechd_module/speaking_session.h"
#include "speechd_module/stop_signal.h"
#include "speechd_module/voice_settings.h"

namespace zb::speechd {

class OutputModule {
 public:
  OutputModule(ProtocolWriter& writer, StopSignal& stop, ModuleConfig config);

  // Answers one command; message is its StopSignal number (messages only).
  // False once QUIT has been answered.
  bool Handle(const Command& command, uint64_t message);

  // For the link: whether the message being spoken is to stop.
  bool Quiet() const { return session_.Quiet(); }

  const VoiceSettings& settings() const { return settings_; }

 private:
  void Init();
  void Audio(const Command& command);
  void Speak(const Command& command, uint64_t message);
  void ListVoices();
  void Quit();

  ProtocolWriter& writer_;
  ModuleConfig config_;
  SpeakingSession session_;
  VoiceSettings settings_;
  bool initialised_ = false;
  bool engine_ready_ = false;
  bool diphone_ready_ = false;
};

}  // namespace zb::speechd
