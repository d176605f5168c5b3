// The engine's synthesizer voice: a diphone database at 16 kHz cut from
// carrier words that espeak-ng's pt-BR voice speaks at a flat pitch, and its
// diphone list.
#pragma once

#include <filesystem>

#include "voices/builder/result.h"

namespace zb::voices {

struct EngineVoiceOptions {
  std::filesystem::path database, diphone_list, work;
};

Status RenderEngineVoice(const EngineVoiceOptions& options);

}  // namespace zb::voices
