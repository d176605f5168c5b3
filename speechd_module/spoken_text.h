// What a message becomes before it is spoken: a list of items in speaking
// order — pieces of text for the voice, characters spoken from their
// recorded names, index marks, pauses, the capital-letter tone and sound
// icons. Punctuation is named in Portuguese as the punctuation mode asks,
// spelling turns text into its characters, and CHAR and KEY become the
// names of a character or a key. Texts are Windows-1252 here; the
// protocol's UTF-8 is converted on the way in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "speechd_module/ssml_reader.h"
#include "speechd_module/voice_settings.h"

namespace zb::speechd {

struct SpeechItem {
  enum class Kind {
    kText,         // text: for the voice
    kCharacter,    // code: the character's recorded name
    kMark,         // text: the index mark's name
    kPause,        // pause_ms of silence
    kCapitalTone,  // the short tone before a capital letter
    kSoundIcon,    // text: the icon's name
  };
  Kind kind = Kind::kText;
  std::string text;
  uint8_t code = 0;
  int32_t pause_ms = 0;
  bool operator==(const SpeechItem&) const = default;
};
using Utterance = std::vector<SpeechItem>;

// A text is spoken in pieces no longer than this (cut at a blank when it
// can be), so that a stop never waits for a long text's synthesis.
inline constexpr size_t kMaxPieceBytes = 400;
// The pause between spelled words.
inline constexpr int32_t kSpellingWordPause = 300;

// The Portuguese name of a punctuation mark or symbol (Windows-1252), empty
// for a character that has none here (letters, digits, blanks).
std::string NameOfCharacter(uint8_t code);

// Whether the mode reads the mark by name: "some" names the symbols (@ # $
// % & * + = / \ | < > ^ ~ _ and the like), "most" also brackets, quotes,
// dashes, ";" and ":", "all" every mark including . , ! ?.
bool ModeNamesCharacter(PunctuationMode mode, uint8_t code);

// The text with every mark the mode reads replaced by its name between
// blanks; . , ; : ! ? stay after their names, so that the sentence keeps its
// pauses and intonation.
std::string NamePunctuation(std::string_view text, PunctuationMode mode);

// The text cut into pieces at sentence ends (. ! ? ; : followed by a blank)
// and line ends, none longer than kMaxPieceBytes; blank pieces are dropped.
std::vector<std::string> SpeakingPieces(std::string_view text);

// A SPEAK message, its SSML read: text through the punctuation mode (or
// spelled, in spelling mode), marks and breaks in their places.
Utterance MessageUtterance(const std::vector<SsmlPiece>& pieces, const VoiceSettings& settings);

// Spells a text (Windows-1252): each character by its recorded name, a
// capital letter announced as cap_let_recogn says, pauses between words.
Utterance SpelledUtterance(std::string_view text, const VoiceSettings& settings);

// CHAR: one character (UTF-8) by its recorded name. A word instead of a
// character ("space") is read as a key name.
Utterance CharacterUtterance(std::string_view character, const VoiceSettings& settings);

// KEY: a key name as speech-dispatcher writes them ("a", "space", "enter",
// "shift_a", "control_alt_delete", "kp-enter", "f5"): the modifiers, then
// the key, in Portuguese; one character is spoken by its recorded name.
Utterance KeyUtterance(std::string_view key, const VoiceSettings& settings);

}  // namespace zb::speechd
