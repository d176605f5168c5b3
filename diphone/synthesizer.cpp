#include "diphone/synthesizer.h"

#include <optional>

#include "console_link/console_link.h"
#include "diphone/output_buffer.h"
#include "diphone/translate.h"
#include "diphone/unit_inventory.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "sound/wav_player.h"
#include "speech/recorded_voice.h"

namespace zb::diphone {
namespace {

constexpr const char* kSettingsFile = "ZELBAR.INI";
// Checked only at a slash, before the next name is joined, so an element can grow past it:
// "ab/cd/ef/gh/ij/kl" has 8 characters at the fourth slash, takes "ij" as well, and ends at the
// fifth with 10.
constexpr size_t kSlashJoinLimit = 9;

struct Synthesizer {
  std::string voice_name = "DIFONES2";
  DiphoneShaping shaping;
  std::string letter_folder;
  std::string diphone_folder;
  UnitInventory inventory;
  // The start loaded the translator's tables, so the finish releases them;
  // tables another user loaded are left alone.
  bool rules_loaded = false;
  std::optional<OutputBuffer> output;
};

Synthesizer& State() {
  static Synthesizer synthesizer;
  return synthesizer;
}

std::string WithBackslash(std::string folder) {
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

bool HasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// Makes the letter folder's drive current and enters each folder in turn;
// then the current folder of that drive and the program's current folder
// are restored, in this order, whatever the outcome.
bool FoldersCanBeEntered(const std::string& letters, const std::string& diphones) {
  const std::string program_folder = platform::CurrentFolder();
  bool ok = true;
  // A folder without a drive is entered from the current drive.
  if (HasDrive(letters)) ok = platform::SetCurrentDrive(letters[0]);
  // Read after the drive change, so this is the letter drive's own folder and may differ from
  // program_folder.
  const std::string drive_folder = platform::CurrentFolder();
  ok = ok && platform::SetCurrentFolder(letters) && platform::SetCurrentFolder(diphones);
  platform::SetCurrentFolder(drive_folder);
  platform::SetCurrentFolder(program_folder);
  return ok;
}

bool LoadTextFile(bool (*load)(const std::filesystem::path&), const std::string& path) {
  const auto resolved = platform::ResolvePath(path);
  return resolved && load(*resolved);
}

}  // namespace

std::string DiphoneFolderSetting() {
  return platform::ReadProfileString("TRADUTOR", "DIRDIFONES", "c:\\qelmar\\som\\difones",
                                     kMaxFolderSetting + 1, kSettingsFile);
}

std::string DiphoneFolderFileName(std::string_view name) {
  return WithBackslash(DiphoneFolderSetting()) + std::string(name);
}

void DiphoneSynthInitialise() {
  DiphoneSynthFinish();
  Synthesizer& s = State();
  s.voice_name = "DIFONES2";
  s.shaping = DiphoneShaping{};
}

int DiphoneSynthStart() {
  Synthesizer& s = State();
  std::string letters = platform::ReadProfileString(
      "TRADUTOR", "dirLetras", "c:\\qelmar\\som\\letras", kMaxFolderSetting + 1, kSettingsFile);
  std::string diphones = DiphoneFolderSetting();
  if (!FoldersCanBeEntered(letters, diphones)) return kDiphoneVoiceMissing;
  s.letter_folder = WithBackslash(std::move(letters));
  s.diphone_folder = WithBackslash(std::move(diphones));
  SetLetterFolder(s.letter_folder);

  const std::string base = s.diphone_folder + s.voice_name;
  if (!s.inventory.LoadIndex(base + ".IND")) return kDiphoneVoiceMissing;
  if (!s.inventory.OpenData(base + ".DIF")) return kDiphoneVoiceMissing;

  s.rules_loaded = true;
  if (!LoadTextFile(LoadDiphoneRules, s.diphone_folder + "regras.rgr")) return kDiphoneRulesMissing;
  if (!LoadTextFile(LoadDiphoneExceptions, s.diphone_folder + "portug.exc")) {
    return kDiphoneRulesMissing;
  }
  s.output.emplace();
  return kDiphoneReady;
}

void DiphoneSynthFinish() {
  Synthesizer& s = State();
  s.output.reset();
  if (s.rules_loaded) ReleaseDiphoneRules();
  s.rules_loaded = false;
  s.inventory.Release();
}

bool DiphoneSynthStarted() {
  return State().output.has_value();
}

// Takes effect at the next start, which builds the file names from it; initialising sets the
// default name again, so call this afterwards.
void SetDiphoneVoiceName(std::string_view name) {
  State().voice_name = std::string(name.substr(0, kMaxVoiceName));
}

const std::string& DiphoneVoiceName() {
  return State().voice_name;
}

void SetDiphoneShaping(int32_t cortefon, int32_t sobrafon, int32_t interpal) {
  State().shaping = DiphoneShaping{cortefon, sobrafon, interpal};
}

const DiphoneShaping& CurrentDiphoneShaping() {
  return State().shaping;
}

const std::string& DiphoneLetterFolder() {
  return State().letter_folder;
}

const std::string& DiphoneFolder() {
  return State().diphone_folder;
}

UnitElement NextElement(std::string_view u, size_t& cursor) {
  UnitElement e;
  if (cursor < u.size() && u[cursor] == '[') {
    e.group_start = true;
    ++cursor;
  }
  auto keep = [&e](char c) {
    // Characters beyond the limit are dropped, but the cursor still moves over them, so they do
    // not turn into another element.
    if (e.text.size() < kMaxElement) e.text += c;
  };
  while (cursor < u.size() && u[cursor] != ' ' && u[cursor] != ']') {
    const char c = u[cursor];
    if (c == '/') {
      if (e.text.size() >= kSlashJoinLimit) break;
      ++cursor;
    } else if (c == '_') {
      keep(c);
      // The character after "_" is taken unseen, even a blank, "]" or slash that would otherwise
      // end or join: "[_a_]" gives "_a_]".
      if (cursor + 1 < u.size()) keep(u[cursor + 1]);
      cursor += 2;
    } else {
      keep(c);
      ++cursor;
    }
  }
  ++cursor;  // past the blank, "]" or slash that ended it (or past the end)
  if (e.text.size() == 2 && e.text[0] == '_') {
    switch (e.text[1]) {
      case ',':
        e.pause = 4000;
        break;
      case '.':
      case ':':
        e.pause = 8000;
        break;
      case ';':
        e.pause = 6000;
        break;
      default:
        break;
    }
    // With its text emptied, the element carries only the pause, and the mark is not spoken as a
    // character name.
    if (e.pause != 0) e.text.clear();
  }
  return e;
}

void SpeakUnits(std::string_view u) {
  Synthesizer& s = State();
  if (!s.output) return;
  OutputBuffer& output = *s.output;
  output.Clear();
  ElementPlayer player(s.inventory, output, s.shaping, s.letter_folder);
  size_t cursor = 0;
  while (cursor < u.size()) {
    // A key stops the sound (it is seen while a full buffer plays); the
    // rest of the units is not made either.
    if (KeyStopsPlayback() && Console().KeyWaiting()) {
      output.Clear();
      return;
    }
    UnitElement e = NextElement(u, cursor);
    if (e.group_start) player.BeginGroup();
    output.AppendSilence(e.pause);
    player.PlayElement(e.text, 1.0);
    // A pause after a word group or a long element cut at a slash, when
    // more follows.
    if (cursor < u.size() && u[cursor - 1] != ' ') output.AppendSilence(s.shaping.interpal);
  }
  output.Flush();
}

}  // namespace zb::diphone
