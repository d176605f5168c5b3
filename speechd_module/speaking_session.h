// The speaking loop: speaks one message's items with the chosen voice into
// the chosen sound output and tells the server what happens, in order:
// 701 BEGIN, 700 for each index mark as it is reached, and at the end 702
// END, 703 STOPPED (a STOP) or 704 PAUSED (a PAUSE, which takes effect at
// the next index mark reached). The engine's text is synthesised piece by
// piece into the output; the diphone voice plays through our own sound
// device, the only way its synthesizer plays.
#pragma once

#include <cstdint>
#include <string>

#include "speechd_module/module_sound.h"
#include "speechd_module/protocol_writer.h"
#include "speechd_module/sound_output.h"
#include "speechd_module/spoken_text.h"
#include "speechd_module/stop_signal.h"
#include "speechd_module/voice_settings.h"

namespace zb::speechd {

class SpeakingSession {
 public:
  // icon_folder: where SOUND_ICON's files are looked for (NAME or
  // NAME.wav) when the server does not play them.
  SpeakingSession(ProtocolWriter& writer, StopSignal& stop, std::string icon_folder)
      : writer_(writer), stop_(stop), icon_folder_(std::move(icon_folder)) {}

  // Which voices started; a message for one that did not goes to the other.
  void SetVoicesReady(bool engine, bool diphone) {
    engine_ready_ = engine;
    diphone_ready_ = diphone;
  }
  void SetServerAudio(bool on) { server_audio_ = on; }
  bool ServerAudio() const { return server_audio_; }

  // Speaks message number `message` (StopSignal's) and returns once its end
  // event has been written.
  void Speak(const Utterance& utterance, const VoiceSettings& settings, uint64_t message);

  // Whether the message being spoken is to stop now: a STOP for it, or a
  // PAUSE that reached its mark.
  bool Quiet() const { return halted_ || stop_.StopRequested(); }

 private:
  void SpeakItem(const SpeechItem& item, Voice voice, SoundOutput& out, double gain);
  void SpeakText(const std::string& text, Voice voice, SoundOutput& out, double gain);
  void PlaySamples(SoundOutput& out, Samples samples, double gain);
  void MarkReached(const std::string& name);

  ProtocolWriter& writer_;
  StopSignal& stop_;
  std::string icon_folder_;
  bool engine_ready_ = false;
  bool diphone_ready_ = false;
  bool server_audio_ = false;
  bool halted_ = false;
};

}  // namespace zb::speechd
