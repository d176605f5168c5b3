/*
 * Writes a flat-pitch copy of the installed pt-BR voice, starts libespeak-ng with it and returns
 * spoken input as samples and phoneme marks. StartFlat writes the file and hands it to Start,
 * which initialises the library, registers Collect, loads the voice and sets the speed. Speak
 * lends its local Rendering to Collect through g_target for the length of one synthesis. The
 * library and g_target belong to the whole process, so sessions and Speak calls must not overlap.
 */
#include "voices/builder/espeak_session.h"

#include <espeak-ng/speak_lib.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "voices/builder/espeak_voice_file.h"

namespace zb::voices {
namespace {

namespace fs = std::filesystem;

// espeak-ng calls back with plain function pointers; the rendering under way
// is reached through this pointer while Speak runs.
Rendering* g_target = nullptr;

// Runs inside espeak_Synth, possibly several times for one input, so it appends and never
// replaces. With no rendering under way it drops the data; 0 lets synthesis continue.
int Collect(short* wave, int count, espeak_EVENT* events) {
  if (g_target == nullptr) return 0;
  if (wave != nullptr && count > 0)
    g_target->samples.insert(g_target->samples.end(), wave, wave + count);
  for (espeak_EVENT* e = events; e != nullptr && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
    if (e->type != espeakEVENT_PHONEME) continue;
    // One byte more than is copied, so an 8-byte mnemonic still ends in a zero.
    char name[9] = {};
    std::memcpy(name, e->id.string, 8);
    g_target->phonemes.push_back({name, e->audio_position});
  }
  return 0;
}

// The flat voice's file name: one espeak-ng takes as written.
constexpr const char* kFlatVoiceName = "zbflat";

}  // namespace

std::vector<float> Samples(const Rendering& rendering) {
  std::vector<float> out;
  out.reserve(rendering.samples.size());
  // Dividing by 32768 maps -32768 to exactly -1 and 16384 to 0.5; the largest sample, 32767, stays
  // just below 1.
  for (const int16_t s : rendering.samples) out.push_back(s / 32768.0f);
  return out;
}

std::string FlatVoiceFileText(std::string_view pt_br_voice, int pitch) {
  std::string text(pt_br_voice);
  if (!text.empty() && text.back() != '\n') text += '\n';
  text += "flutter 0\n";
  text += "pitch " + std::to_string(pitch) + " " + std::to_string(pitch) + "\n";
  return text;
}

fs::path InstalledPtBrVoiceFile() {
  const char* data = nullptr;
  espeak_Info(&data);
  // Tried in order: the data folder espeak-ng reports comes first, then two usual Linux places. A
  // null report becomes an empty path, which the loop skips.
  fs::path candidates[] = {
      data != nullptr ? fs::path(data) / "lang/roa/pt-BR" : fs::path(),
      "/usr/lib/x86_64-linux-gnu/espeak-ng-data/lang/roa/pt-BR",
      "/usr/share/espeak-ng-data/lang/roa/pt-BR",
  };
  for (const auto& c : candidates) {
    std::error_code ec;
    if (!c.empty() && fs::is_regular_file(c, ec)) return c;
  }
  return {};
}

Result<fs::path> WriteFlatVoiceFile(const fs::path& work_folder, int pitch) {
  const fs::path installed = InstalledPtBrVoiceFile();
  std::ifstream in(installed, std::ios::binary);
  if (installed.empty() || !in) return Error{"espeak-ng's pt-BR voice is not installed"};
  const std::string original(std::istreambuf_iterator<char>(in), {});
  std::error_code ec;
  // The error code is not read here: if the folder cannot be made, opening the file fails too and
  // the check after the flush reports it.
  fs::create_directories(work_folder, ec);
  const fs::path file = work_folder / kFlatVoiceName;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << FlatVoiceFileText(original, pitch);
  // Flushing first brings out write errors that would otherwise stay in the buffer, and has the
  // text in the file before espeak-ng opens it.
  if (!out.flush()) return Error{"cannot write " + file.string()};
  return file;
}

Result<EspeakSession> EspeakSession::Start(const fs::path& voice_file, int words_per_minute) {
  const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                                     espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
  if (rate <= 0) return Error{"espeak-ng did not start"};
  // Built before the steps that can fail, so that each error return below ends espeak-ng through
  // the destructor.
  EspeakSession session(rate);
  espeak_SetSynthCallback(Collect);
  // espeak-ng gets only the file's short name, from inside its folder (see
  // voices/builder/espeak_voice_file.h), so the folder may be anywhere.
  std::error_code ec;
  // A bare file name has an empty parent path; making it absolute gives the loader a real folder
  // to enter.
  const fs::path file = fs::absolute(voice_file, ec);
  if (ec) return Error{"cannot locate the voice file " + voice_file.string() + ": " + ec.message()};
  if (Status loaded = LoadEspeakVoiceFile(file.parent_path(), file.filename().string()); !loaded)
    return Error{loaded.error()};
  session.SetWordsPerMinute(words_per_minute);
  return session;
}

Result<EspeakSession> EspeakSession::StartFlat(const fs::path& work_folder, int pitch,
                                               int words_per_minute) {
  const Result<fs::path> file = WriteFlatVoiceFile(work_folder, pitch);
  if (!file) return Error{file.error()};
  return Start(*file, words_per_minute);
}

// Zeroing the source's rate leaves one owner, so espeak_Terminate runs once although Start's local
// session is destroyed after the move.
EspeakSession::EspeakSession(EspeakSession&& other) noexcept : sample_rate_(other.sample_rate_) {
  other.sample_rate_ = 0;
}

EspeakSession::~EspeakSession() {
  if (sample_rate_ > 0) espeak_Terminate();
}

void EspeakSession::SetWordsPerMinute(int words_per_minute) {
  espeak_SetParameter(espeakRATE, words_per_minute, 0);
}

Rendering EspeakSession::Speak(std::string_view input) {
  Rendering out;
  out.sample_rate = sample_rate_;
  const std::string text(input);
  g_target = &out;
  espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
               espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr);
  // Synthesis must be over before g_target is cleared, and g_target must be cleared before out
  // leaves this scope.
  espeak_Synchronize();
  g_target = nullptr;
  return out;
}

Rendering EspeakSession::SpeakPhonemes(std::string_view mnemonics) {
  return Speak("[[" + std::string(mnemonics) + "]]");
}

}  // namespace zb::voices
