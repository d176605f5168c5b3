#include "service/startup.h"

#include <cstdio>
#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "base/text_stream.h"
#include "console_link/console_link.h"
#include "diphone/synthesizer.h"
#include "platform/system/profile.h"
#include "platform/system/program_exit.h"
#include "service/speaking.h"
#include "sound/wav_player.h"
#include "speech/engine.h"
#include "speech/recorded_voice.h"
#include "speech/settings.h"
#include "speech/waits.h"
#include "system_voices/system_voices.h"
#include "tts/engine_adapter.h"

namespace zb {
namespace {

constexpr int32_t kDefaultRate = 3;
constexpr size_t kDirletrasSize = 255;  // at most 254 characters

struct StartupState {
  int32_t rate = 0;
  PunctuationPauses pauses;
  // The text handed to an engine's Start: nothing in the system sets it.
  std::string engine_text;
};

StartupState& State() {
  static StartupState state;
  return state;
}

std::string RateKey(std::string_view base, int32_t rate) {
  return std::string(base) + std::to_string(rate);
}

// The message of a synthesizer that cannot start, a wait for Enter, and
// the end of the program.
[[noreturn]] void FailStartup(int code) {
  TextOutput& out = StandardOutput();
  const std::string error = "Erro de inicializa\347\343o: " + std::to_string(code);
  const std::string voice = "Banco de dados de voz: " + diphone::DiphoneVoiceName();
  // Also where a script or a log that started the program keeps it, and
  // where it is read when the console's screen is gone.
  const std::string utf8 = Cp1252ToUtf8(error + "\n" + voice + "\n");
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  std::fflush(stderr);
  out.WriteLn(error);
  out.WriteLn(voice);
  diphone::DiphoneSynthFinish();
  StandardInput().ReadLine();
  // The program ends as the console always ends it, but a script that started
  // it learns that it failed: exit code 1 rather than the 0 of a normal end.
  platform::SetExitCode(1);
  Console().End();
}

}  // namespace

void SpeechComponentsInitialise() {
  InstallSapi5Engines();
  WavPlayerInitialise();
  InstallSapi4Engine();
  // The program's own engine reads its settings now, as the program starts.
  tts::ZuvraTtsInitialise();
  SpeechEngineInitialise();
  diphone::DiphoneSynthInitialise();
  SpeechServiceInitialise();
}

void SpeechServiceInitialise() {
  State() = StartupState{};
  SpeechWaitsInitialise();
  SetRecordedWordFolders("", "");
  SpeakingInitialise();
  RecordStartDirectory();
}

bool SettingFlag(std::string_view text) {
  return !text.empty() && text.front() != 'N' && text.front() != 'n';
}

void ApplyRateSettings(int32_t rate) {
  constexpr std::string_view kSection = "SINTETIZADOR";
  auto read = [rate, kSection](std::string_view base) {
    return ReadSetting(kSection, RateKey(base, rate));
  };
  diphone::SetDiphoneVoiceName(read("DIFONES"));
  const int32_t cortefon = LenientInteger(read("CORTEFON"));
  const int32_t sobrafon = StrictInteger(read("SOBRAFON"), 0);
  const int32_t interpal = StrictInteger(read("INTERPAL"), 0);
  const bool cortafala = SettingFlag(read("CORTAFALA"));
  const bool rapidinho = SettingFlag(read("RAPIDINHO"));
  diphone::SetDiphoneShaping(cortefon, sobrafon, interpal);
  SetCortafala(cortafala);
  SetRapidinho(rapidinho);
  PunctuationPauses& pauses = State().pauses;
  pauses.full_stop = StrictInteger(read("PAUSAPONTO"), 250);
  pauses.comma = StrictInteger(read("PAUSAVIRG"), 150);
  pauses.colon = StrictInteger(read("PAUSADOISPONTOS"), 200);
}

void SpeechStartup(int32_t rate, std::string_view word_folder) {
  StartupState& s = State();
  if (rate < 1) rate = LenientInteger(ReadSetting("TRADUTOR", "VELOCIDADE"));
  if (rate < 1 || rate > 5) rate = kDefaultRate;
  s.rate = rate;
  // Before the synthesizer starts: the rate names the inventory it loads.
  ApplyRateSettings(rate);

  // Every configuration needs the diphone synthesizer, an engine or not.
  if (const int code = diphone::DiphoneSynthStart(); code != diphone::kDiphoneReady) {
    FailStartup(code);
  }

  // Read directly from the Windows folder's file, without "@" expansion.
  const std::string dirletras = platform::ReadProfileString(
      "TRADUTOR", "DIRLETRAS", "c:\\qelmar\\som\\letras\\", kDirletrasSize, "ZELBAR.INI");
  SetRecordedWordFolders(dirletras, word_folder);

  StartEngineFromSettings();
}

bool StartEngineFromSettings() {
  SetEngineActive(false);
  if (!SettingFlag(ReadSetting("TRADUTOR", "SAPI"))) return false;
  const int32_t voice = LenientInteger(ReadSetting("SERVFALA", "VOZ"));
  int32_t engine_rate = LenientInteger(ReadSetting("SERVFALA", "VELOCIDADE"));
  const int32_t pitch = LenientInteger(ReadSetting("SERVFALA", "TOM"));
  const int32_t type = LenientInteger(ReadSetting("SERVFALA", "TIPOSAPI"));
  // Only the SAPI 4 engine of type 4 takes rates above 10.
  if (type != 4 && engine_rate > 10) engine_rate = 0;
  SetEngineActive(SpeechEngineStart(voice, engine_rate, pitch, type, State().engine_text));
  SetServiceEngineType(type);
  return EngineActive();
}

int32_t SpeechRate() {
  return State().rate;
}

const PunctuationPauses& SpeechPauses() {
  return State().pauses;
}

}  // namespace zb
