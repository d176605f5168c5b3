// The diphone synthesizer's sound side: speaks a UnitString (translate.h)
// by joining recorded units of the voice inventory and recorded letter
// names into one 8-bit, 11025 samples a second, mono sound, played through
// the WavPlayer. The inventory is DIRDIFONES + VoiceName + ".IND"/".DIF";
// letter recordings are dirLetras + "_<code>.wav". CORTEFON shortens
// unstressed units, SOBRAFON limits that, INTERPAL pauses between words.
//
// One process-wide synthesizer, on the GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "diphone/element_player.h"

namespace zb::diphone {

inline constexpr size_t kMaxVoiceName = 8;
inline constexpr size_t kMaxFolderSetting = 79;

// The codes of DiphoneSynthStart.
inline constexpr int kDiphoneReady = 0;
inline constexpr int kDiphoneVoiceMissing = 1;  // a folder or an inventory file
inline constexpr int kDiphoneRulesMissing = 2;  // regras.rgr or portug.exc

// The values at program start: VoiceName "DIFONES2", CORTEFON 400, SOBRAFON
// 0, INTERPAL 100; nothing acquired.
void DiphoneSynthInitialise();

// The diphone folder as the settings name it: DIRDIFONES of TRADUTOR in
// ZELBAR.INI in the Windows folder (no "@" expansion), default
// "c:\qelmar\som\difones", at most kMaxFolderSetting characters. The start
// reads the voice, the rules and the exceptions from it.
std::string DiphoneFolderSetting();

// The Windows-style name of a file of that folder, as the start names it.
std::string DiphoneFolderFileName(std::string_view name);

// Reads the letter and diphone folders from TRADUTOR of ZELBAR.INI in the
// Windows folder (dirLetras, DIRDIFONES; no "@" expansion), checks that
// both can be entered (the current folders are restored after), loads the
// index and opens the data file (else 1), loads the rules and exceptions of
// the diphone folder (else 2), and allocates the OutputBuffer: 0. The
// letter folder becomes the recorded voice's letter folder too. What was
// acquired before a failure is released by DiphoneSynthFinish.
int DiphoneSynthStart();

// Releases whatever the start acquired; each part only when it exists.
void DiphoneSynthFinish();

// Whether the OutputBuffer exists, that is the start went through.
bool DiphoneSynthStarted();

// The base name of the inventory files, first 8 characters kept.
void SetDiphoneVoiceName(std::string_view name);
const std::string& DiphoneVoiceName();

void SetDiphoneShaping(int32_t cortefon, int32_t sobrafon, int32_t interpal);
const DiphoneShaping& CurrentDiphoneShaping();

// The folders the start read, each ending in a backslash; empty before.
const std::string& DiphoneLetterFolder();
const std::string& DiphoneFolder();

// Speaks a UnitString and returns when all its sound has been played (or
// cut short by a key). Before a successful start it plays nothing.
void SpeakUnits(std::string_view units);

// One element of a UnitString, as SpeakUnits walks it.
struct UnitElement {
  std::string text;          // at most 40 characters
  bool group_start = false;  // a "[" came first
  int32_t pause = 0;         // bytes of silence for "_," "_." "_;" "_:"
};

// The element at cursor (0-based): blanks and "]" end it, slashes inside
// a group join unit names until the element has 9 characters, "_" takes
// the character after it along. The cursor moves past the character that
// ended the element. A punctuation element becomes its pause.
UnitElement NextElement(std::string_view units, size_t& cursor);

}  // namespace zb::diphone
