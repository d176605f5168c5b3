// Loads a voice file of ours into libespeak-ng wherever the file lies.
//
// espeak-ng 1.51's espeak_SetVoiceByFile does not take a path as it is: it
// copies the name into a 60-byte buffer (a longer one is cut), lowercases it
// (a folder with a capital letter is then not found) and reads a "+" as the
// start of a voice variant. So a build tree under "~/Área de Trabalho/Meus
// Projetos" could not load its flat voice by its absolute path. Instead the
// folder of the file becomes the current folder for the moment of the call
// (restored right after), and espeak-ng is handed only the file's short name,
// which the builders choose and which is checked here to pass through
// espeak-ng unchanged; espeak-ng opens a relative name against the current
// folder. The voice builder loads its flat pt-BR voice this way.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "voices/builder/result.h"

namespace zb::voices {

// Why espeak-ng would not load a voice file of this name from the current
// folder exactly as written; empty when it would. A name that passes is 1 to
// 39 bytes (it fits each buffer espeak-ng copies it into) of lowercase ASCII
// letters, digits and "_", starting with a letter: no capitals for it to
// lowercase, no "+" for it to split, no folder for it to look in.
std::string EspeakVoiceFileNameProblem(std::string_view name);

// Selects the voice file `name` in `folder` (any path: spaces, accents,
// capitals, "+", any length) for the running espeak-ng, which must have been
// initialised. The current folder is `folder` only during the call and is
// restored before this returns. Fails saying what went wrong.
Status LoadEspeakVoiceFile(const std::filesystem::path& folder, std::string_view name);

}  // namespace zb::voices
