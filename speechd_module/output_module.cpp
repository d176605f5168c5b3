#include "speechd_module/output_module.h"

#include <cstdlib>
#include <string>

#include "base/numbers.h"
#include "diphone/synthesizer.h"
#include "service/startup.h"
#include "sound/wav_player.h"
#include "speech/settings.h"
#include "speechd_module/ssml_reader.h"
#include "tts/engine.h"
#include "tts/engine_adapter.h"

namespace zb::speechd {

OutputModule::OutputModule(ProtocolWriter& writer, StopSignal& stop, ModuleConfig config)
    : writer_(writer), config_(std::move(config)), session_(writer, stop, config_.sound_icons) {}

bool OutputModule::Handle(const Command& command, uint64_t message) {
  switch (command.kind) {
    case CommandKind::kInit:
      Init();
      return true;
    case CommandKind::kAudio:
      Audio(command);
      return true;
    case CommandKind::kLogLevel:
      writer_.Write("203 OK LOGLEVEL SET\n");
      return true;
    case CommandKind::kDebug:
      // The module keeps no log of its own: there is nothing to turn on.
      writer_.Write(command.text.starts_with("OFF") ? "200 OK DEBUGGING OFF\n"
                                                    : "200 OK DEBUGGING ON\n");
      return true;
    case CommandKind::kSet:
      if (command.too_long) {
        writer_.Write("302 ERROR TOO MANY SETTINGS\n");
        return true;
      }
      for (const auto& [name, value] : command.values) ApplySetting(settings_, name, value);
      writer_.Write("203 OK SETTINGS RECEIVED\n");
      return true;
    case CommandKind::kSpeak:
    case CommandKind::kChar:
    case CommandKind::kKey:
    case CommandKind::kSoundIcon:
      Speak(command, message);
      return true;
    case CommandKind::kStop:
    case CommandKind::kPause:
      // Asynchronous, no reply: the reader's thread has told the session.
      return true;
    case CommandKind::kListVoices:
      ListVoices();
      return true;
    case CommandKind::kQuit:
      Quit();
      return false;
    case CommandKind::kUnknown:
      writer_.Write("300 ERR UNKNOWN COMMAND\n");
      return true;
  }
  return true;
}

void OutputModule::Init() {
  if (!initialised_) {
    initialised_ = true;
    WavPlayerInitialise();
    // As the program starts them: the diphone voice with the settings of
    // its rate (which also tell where the letter recordings are), then the
    // engine with its ZUVRATTS settings.
    diphone::DiphoneSynthInitialise();
    int32_t rate = LenientInteger(ReadSetting("TRADUTOR", "VELOCIDADE"));
    if (rate < 1 || rate > 5) rate = 3;
    ApplyRateSettings(rate);
    diphone_ready_ = diphone::DiphoneSynthStart() == diphone::kDiphoneReady;
    const tts::ZuvraSettings s = tts::ReadZuvraSettings();
    engine_ready_ =
        tts::TtsStart(s.database, s.rules, s.exceptions, s.abbreviations, s.prosody, s.diphones);
    session_.SetVoicesReady(engine_ready_, diphone_ready_);
  }
  if (!engine_ready_ && !diphone_ready_) {
    writer_.Write(
        "399-zelbar: neither the engine nor the diphone voice can start; see the installation's "
        "data root (ZELBAR_DATA) and library folder (ZELBAR_LIBPATH)\n"
        "399 ERR CANT INIT MODULE\n");
    return;
  }
  std::string info = engine_ready_ ? "the Portuguese engine" : "";
  if (diphone_ready_) info += std::string(info.empty() ? "" : " and ") + "the diphone voice";
  writer_.Write("299-zelbar: " + info + " ready\n299 OK LOADED SUCCESSFULLY\n");
}

void OutputModule::Audio(const Command& command) {
  std::string method;
  for (const auto& [name, value] : command.values) {
    if (name == "audio_output_method") method = value;
  }
  // Our own device when configured so, or when ZELBAR_AUDIO chooses it;
  // declining "server" makes the server offer its configured method next.
  const bool own = config_.own_audio || std::getenv("ZELBAR_AUDIO") != nullptr;
  if (method == "server") {
    if (own) {
      writer_.Write("300-zelbar: configured for its own sound device\n300 UNKNOWN ERROR\n");
      return;
    }
    session_.SetServerAudio(true);
  } else {
    // Any other method: our own device (SDL picks the sound system; see
    // ZELBAR_AUDIO and SDL_AUDIODRIVER).
    session_.SetServerAudio(false);
  }
  writer_.Write("203 OK AUDIO INITIALIZED\n");
}

void OutputModule::Speak(const Command& command, uint64_t message) {
  if (command.too_long) {
    writer_.Write("301 ERROR MESSAGE TOO LONG\n");
    return;
  }
  if (!engine_ready_ && !diphone_ready_) {
    writer_.Write("301 ERROR NO VOICE\n");
    return;
  }
  Utterance utterance;
  switch (command.kind) {
    case CommandKind::kChar:
      utterance = CharacterUtterance(command.text, settings_);
      break;
    case CommandKind::kKey:
      utterance = KeyUtterance(command.text, settings_);
      break;
    case CommandKind::kSoundIcon:
      utterance.push_back({SpeechItem::Kind::kSoundIcon, command.text, 0, 0});
      break;
    default:
      utterance = MessageUtterance(ReadSsml(command.text), settings_);
      break;
  }
  writer_.Write("200 OK SPEAKING\n");
  session_.Speak(utterance, settings_, message);
}

void OutputModule::ListVoices() {
  std::string list;
  // Before INIT both are named; after it, those that started.
  if (engine_ready_ || !initialised_) {
    list +=
        "200-" + std::string(kEngineVoiceName) + "\t" + std::string(kVoiceLanguage) + "\tnone\n";
  }
  if (diphone_ready_ || !initialised_) {
    list +=
        "200-" + std::string(kDiphoneVoiceName) + "\t" + std::string(kVoiceLanguage) + "\tnone\n";
  }
  writer_.Write(list + "200 OK VOICE LIST SENT\n");
}

void OutputModule::Quit() {
  writer_.Write("210 OK QUIT\n");
  StopWave();
  tts::TtsFinish();
  diphone::DiphoneSynthFinish();
}

}  // namespace zb::speechd
