// Speech from recorded WAV files: the sound of each character, word sounds
// whose names start with "_", and whole numbers read from recorded number
// words joined into one continuous sound.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zb {

// The letter folder (character sounds and number words), as the diphone
// synthesizer's start reads it; a backslash is added when missing.
void SetLetterFolder(std::string_view folder);
const std::string& LetterFolder();
// The DIRLETRAS folder (sounds named "_...") and the word folder (the
// others), as the speech start-up stores them; a backslash is added to
// each that is not empty and lacks one.
void SetRecordedWordFolders(std::string_view dirletras_folder, std::string_view word_folder);

// Letter folder + "_" + the code in decimal + ".wav", once pending engine
// speech has been heard; returns when it has been heard or a key stopped it.
void PlayLetterSound(uint8_t code);
// name + ".wav" from the DIRLETRAS folder when the name starts with "_",
// else from the word folder.
void PlayWordSound(std::string_view name);
// Plays a WAV image and waits until it has been heard.
void PlayWaveAndWait(std::span<const uint8_t> image);

// The words a number is read with, blank-separated, as recorded: "zero",
// "mil e duzentos e trinta e quatro", "dois mil " (scale words keep their
// trailing blank). Numbers up to 999 999 999 999 999; of a larger one only
// the last 15 digits are read.
std::string RecordedNumberWords(uint64_t n);

// The number word's file name: "_" + the word with "dezessete" made
// "dezeset" and "ã", "õ" made "a", "o", cut to 8 characters, + ".wav".
std::string NumberWordFileName(std::string_view word);

// Plays the number words' recordings from the letter folder as one sound,
// broken only every 30000 bytes of samples. Missing recordings are skipped;
// one shorter than its 44-byte header is skipped too, and one with more
// than 30000 bytes of samples is cut to 30000.
void PlayWordList(std::string_view words);

}  // namespace zb
