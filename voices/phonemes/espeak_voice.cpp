#include "voices/phonemes/espeak_voice.h"

#include <espeak-ng/speak_lib.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "voices/espeak_voice_file.h"

namespace zb::voicebuild {
namespace {

// The utterance being filled. espeak is synchronous here and keeps global
// state anyway, so one pointer for the one session is enough.
Utterance* g_current = nullptr;

int Collect(short* wav, int count, espeak_EVENT* events) {
  if (!g_current) return 0;
  for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
    if (e->type == espeakEVENT_PHONEME) {
      std::string name(e->id.string, strnlen(e->id.string, sizeof e->id.string));
      g_current->events.push_back({name, static_cast<double>(e->audio_position)});
    }
  }
  for (int i = 0; wav && i < count; ++i) g_current->samples.push_back(wav[i] / 32768.0f);
  return 0;
}

std::filesystem::path EspeakDataFolder() {
  const char* root = nullptr;
  espeak_Info(&root);
  return root ? root : "";
}

std::filesystem::path FindPortugueseVoiceFile() {
  auto data = EspeakDataFolder();
  for (auto candidate : {data / "lang" / "roa" / "pt-BR", data / "voices" / "pt-BR"}) {
    if (std::filesystem::exists(candidate)) return candidate;
  }
  throw std::runtime_error("espeak-ng has no pt-BR voice file under " + data.string());
}

}  // namespace

EspeakVoice::EspeakVoice(const std::filesystem::path& workFolder, int pitch, int rate) {
  if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr,
                        espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT) < 0) {
    throw std::runtime_error("espeak-ng did not initialise");
  }
  espeak_SetSynthCallback(Collect);

  std::ifstream in(FindPortugueseVoiceFile());
  std::stringstream voice;
  voice << in.rdbuf();
  // A flat source: no flutter and the same pitch at both ends of the range.
  voice << "\nflutter 0\npitch " << pitch << " " << pitch << "\n";
  std::filesystem::create_directories(workFolder);
  // espeak-ng gets only the copy's short name, from inside the work folder
  // (see voices/espeak_voice_file.h), so the work folder may be anywhere.
  const char* name = "ptbrflat";
  {
    std::ofstream out(workFolder / name);
    out << voice.str();
    if (!out.flush()) throw std::runtime_error("cannot write " + (workFolder / name).string());
  }
  if (std::string error = zb::voices::LoadEspeakVoiceFile(workFolder, name); !error.empty()) {
    throw std::runtime_error(error);
  }
  espeak_SetParameter(espeakRATE, rate, 0);
}

EspeakVoice::~EspeakVoice() {
  espeak_Terminate();
}

Utterance EspeakVoice::SpeakPhonemes(const std::string& mnemonics) {
  return SpeakText("[[" + mnemonics + "]]");
}

Utterance EspeakVoice::SpeakText(const std::string& text) {
  Utterance out;
  g_current = &out;
  espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
               espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr);
  espeak_Synchronize();
  g_current = nullptr;
  return out;
}

}  // namespace zb::voicebuild
