/*
 * Drives libespeak-ng in synchronous mode and gathers what it speaks in memory. The constructor
 * starts the library, registers Collect and loads a voice file; Render then points g_target at its
 * own Rendering, which Collect fills while synthesis runs. Both g_target and the library are
 * shared by the whole process, so renderings must not overlap. Two free helpers find the installed
 * pt-BR voice file and derive the flat-pitch text from it.
 */
#include "voices/builder/espeak_render.h"

#include <espeak-ng/speak_lib.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "voices/espeak_voice_file.h"

namespace zb::voices {
namespace {

// espeak-ng calls back with plain function pointers; the rendering under way
// is reached through this pointer while Render runs.
Rendering* g_target = nullptr;

// A call may bring samples, events or both, so each is appended and a Rendering grows over several
// calls. Returning 0 tells espeak-ng to go on.
int Collect(short* wave, int count, espeak_EVENT* events) {
  if (g_target == nullptr) return 0;
  if (wave != nullptr && count > 0)
    g_target->samples.insert(g_target->samples.end(), wave, wave + count);
  for (espeak_EVENT* e = events; e != nullptr && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
    if (e->type != espeakEVENT_PHONEME) continue;
    char name[9] = {};
    // A name that fills all 8 bytes has no terminator of its own; the ninth, zeroed byte supplies
    // it.
    std::memcpy(name, e->id.string, 8);
    g_target->phonemes.push_back({name, e->audio_position});
  }
  return 0;
}

}  // namespace

std::string FlatVoiceFileText(std::string_view pt_br_voice, int pitch) {
  std::string text(pt_br_voice);
  // Without this newline "flutter 0" would run into the file's last line.
  if (!text.empty() && text.back() != '\n') text += '\n';
  text += "flutter 0\n";
  text += "pitch " + std::to_string(pitch) + " " + std::to_string(pitch) + "\n";
  return text;
}

std::filesystem::path InstalledPtBrVoiceFile() {
  const char* data = nullptr;
  espeak_Info(&data);
  std::filesystem::path candidates[] = {
      data != nullptr ? std::filesystem::path(data) / "lang/roa/pt-BR" : std::filesystem::path(),
      "/usr/lib/x86_64-linux-gnu/espeak-ng-data/lang/roa/pt-BR",
      "/usr/share/espeak-ng-data/lang/roa/pt-BR",
  };
  for (const auto& c : candidates) {
    std::error_code ec;
    if (!c.empty() && std::filesystem::is_regular_file(c, ec)) return c;
  }
  return {};
}

EspeakRenderer::EspeakRenderer(const std::filesystem::path& voice_file, int words_per_minute) {
  sample_rate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                                   espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
  if (sample_rate_ <= 0) {
    error_ = "espeak-ng did not start";
    return;
  }
  espeak_SetSynthCallback(Collect);
  // espeak-ng gets only the file's short name, from inside its folder (see
  // voices/espeak_voice_file.h), so the folder may be anywhere.
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::absolute(voice_file, ec);
  if (ec) {
    error_ = "cannot locate the voice file " + voice_file.string() + ": " + ec.message();
    return;
  }
  error_ = LoadEspeakVoiceFile(file.parent_path(), file.filename().string());
  if (!error_.empty()) return;
  SetWordsPerMinute(words_per_minute);
  ok_ = true;
}

EspeakRenderer::~EspeakRenderer() {
  // Tests the rate and not ok_, because espeak-ng is still running when only the voice failed to
  // load.
  if (sample_rate_ > 0) espeak_Terminate();
}

void EspeakRenderer::SetWordsPerMinute(int words_per_minute) {
  espeak_SetParameter(espeakRATE, words_per_minute, 0);
}

Rendering EspeakRenderer::Render(std::string_view input) {
  Rendering out;
  out.sample_rate = sample_rate_;
  if (!ok_) return out;
  std::string text(input);
  g_target = &out;
  // The size counts the terminating zero as well, as espeak_Synth expects.
  espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
               espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr);
  espeak_Synchronize();
  g_target = nullptr;
  return out;
}

}  // namespace zb::voices
