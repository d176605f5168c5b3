// The engine's stages run one after the other on a text, as far as the
// stage a command prints: shared by zelbar normalise, tokens, intonation,
// phonemes and pho. Only the voice files the stages up to there need are read.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "platform/system/paths.h"
#include "tools/command.h"
#include "tools/voice_data_args.h"
#include "tts/dictionaries.h"
#include "tts/lists.h"
#include "tts/normalise.h"
#include "tts/prosody.h"
#include "tts/timing.h"
#include "tts/transcribe.h"

namespace zb::tools {

enum class VoiceStage { kNormalised, kTokens, kIntonation, kPhonemes, kPhoLines };

namespace voice_stages_detail {

inline int Fail(std::string_view command, const std::string& message, int code) {
  std::fprintf(stderr, "zelbar %.*s: %s\n", static_cast<int>(command.size()), command.data(),
               message.c_str());
  return code;
}

inline int PrintList(const std::vector<std::string>& lines) {
  for (const auto& line : lines) PrintLine(line);
  return 0;
}

}  // namespace voice_stages_detail

// Parses [--data DIR] [--base NAME] TEXT, runs NormaliseText and the stages
// after it up to last and prints that stage's list, one item per line (the
// normalised text as one line).
// Exit codes: 0 done, 1 a voice file could not be loaded, 2 bad arguments.
// bytes are the arguments as given, for the folder's name.
inline int RunVoiceStages(std::span<const std::string> bytes, std::string_view command,
                          std::span<const std::string> args, VoiceStage last) {
  using voice_stages_detail::Fail;
  using voice_stages_detail::PrintList;
  VoiceDataArgs data;
  std::string error;
  if (!ParseVoiceDataArgs(args, bytes, data, error)) return Fail(command, error, 2);
  if (data.positional.empty()) return Fail(command, "no text given", 2);
  // Several arguments are one text, as the shell split it.
  std::string text = data.positional.front();
  for (size_t i = 1; i < data.positional.size(); ++i) text += " " + data.positional[i];

  auto cannot_load = [&](std::string_view extension) {
    return Fail(command, "cannot load " + platform::Utf8OfPath(data.File(extension)), 1);
  };

  // Without abbreviations the text is still normalised and spoken.
  tts::AbbreviationDictionary abbreviations;
  if (!abbreviations.LoadAbbreviations(data.File(".abr"))) {
    Fail(command,
         "cannot read " + platform::Utf8OfPath(data.File(".abr")) +
             "; going on without abbreviations",
         0);
  }
  const std::string normalised = tts::NormaliseText(text, abbreviations);
  if (last == VoiceStage::kNormalised) {
    PrintLine(normalised);
    return 0;
  }

  tts::ProsodySettings prosody;
  if (!prosody.LoadProsody(data.File(".pro"))) return cannot_load(".pro");

  const tts::TokenList tokens = tts::TokeniseForProsody(normalised, prosody);
  if (last == VoiceStage::kTokens) return PrintList(tokens);

  const tts::CodedTokenList coded = tts::AssignIntonation(tokens, prosody, true);
  if (last == VoiceStage::kIntonation) return PrintList(coded);

  tts::PronunciationData pronunciation;
  if (!pronunciation.LoadPronunciationData(data.File(".nrl"), data.File(".exc"))) {
    return Fail(command,
                "cannot load " + platform::Utf8OfPath(data.File(".nrl")) + " and " +
                    platform::Utf8OfPath(data.File(".exc")),
                1);
  }
  const tts::PhonemeList phonemes = tts::TranscribeTokens(coded, pronunciation);
  if (last == VoiceStage::kPhonemes) return PrintList(phonemes);

  tts::PhonemeTiming timing;
  if (!timing.LoadDiphoneList(data.File(".dfn"))) return cannot_load(".dfn");
  // Durations and pitch as the prosody file gives them.
  return PrintList(timing.BuildPhonemeLines(phonemes, prosody, 1.0, 1.0));
}

}  // namespace zb::tools
