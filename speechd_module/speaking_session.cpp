/*
 * Speaks one message from its 701 line to its end event, choosing the voice and the output once
 * and then taking the items in order. Recordings, tones, pauses and engine speech become samples
 * that pass through PlaySamples to the output, while the diphone voice plays by itself. The output
 * calls back into MarkReached, where a requested pause sets halted_. Each later step asks Quiet(),
 * so a stop or pause makes the rest of the message fall through to the end event.
 */
#include "speechd_module/speaking_session.h"

#include <filesystem>

#include "base/text.h"
#include "diphone/synthesizer.h"
#include "diphone/translate.h"
#include "platform/system/paths.h"
#include "speech/recorded_voice.h"
#include "speechd_module/module_sound.h"
#include "tts/engine.h"

namespace zb::speechd {
namespace {

// An image that cannot be converted becomes an empty block, for which the outputs play nothing.
Samples BlockSamples(std::span<const uint8_t> image) {
  return ConvertWaveImage(image).value_or(Samples{});
}

}  // namespace

void SpeakingSession::Speak(const Utterance& utterance, const VoiceSettings& settings,
                            uint64_t message) {
  stop_.Speaking(message);
  // A pause from the message before would otherwise silence this one from its first item.
  halted_ = false;
  Voice voice = settings.voice;
  // The two tests run in this order so that either voice can stand in for the other; with neither
  // ready the choice ends at kEngine.
  if (voice == Voice::kEngine && !engine_ready_) voice = Voice::kDiphone;
  if (voice == Voice::kDiphone && !diphone_ready_) voice = Voice::kEngine;
  tts::TtsSetProsodyFactors(DurationFactorForRate(settings.rate),
                            PitchFactorForPitch(settings.pitch));
  const double gain = GainForVolume(settings.volume);

  const OutputHooks hooks{[this] { return Quiet(); },
                          [this](const std::string& name) { MarkReached(name); }};
  // Both outputs are built anew for each message, so the device's block count and pending marks
  // start empty.
  ServerOutput server(writer_, hooks);
  DeviceOutput device(hooks);
  // The diphone voice plays only through our own device.
  SoundOutput& out = (server_audio_ && voice == Voice::kEngine) ? static_cast<SoundOutput&>(server)
                                                                : static_cast<SoundOutput&>(device);

  writer_.Write("701 BEGIN\n");
  for (const SpeechItem& item : utterance) {
    if (Quiet()) break;
    SpeakItem(item, voice, out, gain);
  }
  // Finish can report the last marks and so trigger a pause, which is why Quiet() is asked again
  // before Cut rather than in an else.
  if (!Quiet()) out.Finish();
  if (Quiet()) out.Cut();
  // halted_ is tested first: a message already paused at a mark reports 704 even if a STOP has
  // arrived as well.
  if (halted_) {
    writer_.Write("704 PAUSED\n");
  } else if (stop_.StopRequested()) {
    writer_.Write("703 STOPPED\n");
  } else {
    writer_.Write("702 END\n");
  }
  stop_.Speaking(0);
}

void SpeakingSession::SpeakItem(const SpeechItem& item, Voice voice, SoundOutput& out,
                                double gain) {
  switch (item.kind) {
    case SpeechItem::Kind::kText:
      SpeakText(item.text, voice, out, gain);
      return;
    case SpeechItem::Kind::kCharacter: {
      // The character's code is the file name: code 65 appends "_65.wav" to the letter folder.
      const std::string file = LetterFolder() + "_" + std::to_string(item.code) + ".wav";
      if (auto samples = ReadWaveFile(file)) {
        PlaySamples(out, std::move(*samples), gain);
        return;
      }
      // Without its recording a character is read by the voice: its name
      // when it has one, else itself.
      const std::string name = NameOfCharacter(item.code);
      // '@' is read as "arroba", while a letter has no entry in the name table and is passed on as
      // a one-byte text.
      SpeakText(name.empty() ? std::string(1, static_cast<char>(item.code)) : name, voice, out,
                gain);
      return;
    }
    case SpeechItem::Kind::kMark:
      out.Mark(item.text);
      return;
    case SpeechItem::Kind::kPause:
      PlaySamples(out, Silence(item.pause_ms), 1.0);
      return;
    case SpeechItem::Kind::kCapitalTone:
      PlaySamples(out, CapitalTone(), gain);
      return;
    case SpeechItem::Kind::kSoundIcon: {
      // The server output always accepts the icon; the device output declines it, and the search
      // for a file below begins.
      if (out.SoundIcon(item.text)) return;
      // Icon names are plain file names: nothing that leaves the folder.
      if (item.text.empty() || item.text.find('/') != std::string::npos ||
          item.text.starts_with(".")) {
        return;
      }
      // For "bell" this tries "bell" and then "bell.wav". The first that can be read is played,
      // and with neither the item is silent.
      for (const std::string& name : {item.text, item.text + ".wav"}) {
        const std::filesystem::path file = std::filesystem::path(icon_folder_) / name;
        const auto windows = platform::WindowsPathOf(file);
        if (!windows) continue;
        if (auto samples = ReadWaveFile(*windows)) {
          PlaySamples(out, std::move(*samples), gain);
          return;
        }
      }
      return;
    }
  }
}

void SpeakingSession::SpeakText(const std::string& text, Voice voice, SoundOutput& out,
                                double gain) {
  if (voice == Voice::kDiphone) {
    // The diphone synthesizer plays and waits by itself: what the device
    // holds before is heard first, so marks stay in their places.
    out.Finish();
    if (!Quiet()) diphone::SpeakUnits(diphone::TranslateToUnits(text));
    return;
  }
  // The sink refers to this call's out and gain, so it has to be removed after TtsSpeak, before
  // those references end. Blocks that arrive after a stop or pause are dropped.
  tts::SetTtsBlockSink([&](std::span<const uint8_t> image) {
    if (!Quiet()) PlaySamples(out, BlockSamples(image), gain);
  });
  tts::TtsSpeak(text);
  tts::SetTtsBlockSink({});
}

void SpeakingSession::PlaySamples(SoundOutput& out, Samples samples, double gain) {
  ApplyGain(samples, gain);
  out.Play(samples);
}

// Runs inside the output's Play, Mark or Finish. The 700 event is written before halted_ is set,
// so the server learns of the mark before it reads 704.
void SpeakingSession::MarkReached(const std::string& name) {
  writer_.Write(IndexMarkEvent(name));
  // A pause stops right after a mark, so the server knows where to go on.
  if (stop_.PauseRequested()) halted_ = true;
}

}  // namespace zb::speechd
