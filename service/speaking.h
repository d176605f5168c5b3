// What a program calls to be heard. SpeakText hands a text to the active
// engine, or speaks it itself: runs of letters and blanks through the
// diphone synthesizer, numbers from recorded number words, leading zeros
// as "zero" each, punctuation by its recorded name and a pause, other
// symbols by their recorded sound, a long run of one symbol as clicks. A
// key waiting on the console cuts all speech off, and later calls return
// without a sound until the program reads the key.
#pragma once

#include <string>
#include <string_view>

namespace zb {

// The click samples (64 random, 192 silent); part of the speech service's
// initialisation (startup.h).
void SpeakingInitialise();

// With [TRADUTOR] LEITURA=S (the shipped setting) everyday text is first
// rewritten by the reading layer (reading/reading.h) for every voice: money,
// times, dates, numbers in context, acronyms and typography as they are
// said. Off or absent, the text goes to the voices as it is.
void SpeakText(std::string_view text);
// The text as SpeakText hands it to the voices: through the reading layer
// when the setting turns it on, else unchanged.
std::string TextForVoice(std::string_view text);
// Writes the text to the standard output stream, flushed, then speaks it.
void WriteAndSpeak(std::string_view text);
// WriteAndSpeak, then a line end.
void WriteLnAndSpeak(std::string_view text);

// Each character's recorded sound, until a key is waiting.
void SpellText(std::string_view text);
// text starts with the mark: its recorded name, then the rate's pause.
void PunctuationPause(std::string_view text);
// ms in steps of 50, each skipped once a key is waiting.
void PauseMs(int32_t ms);
// a-z to A-Z, and every byte from 224 to 255 less 32 (ç to Ç).
std::string UpperCaseLatin1(std::string_view text);

// The click said instead of a symbol repeated more than four times.
void PlayRepeatClick();
// Waits for pending speech, empties the keyboard queue and plays the short
// end tone (a 1378 Hz triangle of about 46 ms).
void PlayEndTone();

// Waits for sound to end, stops speech, finishes an active engine and the
// diphone synthesizer.
void SpeechShutdown();

}  // namespace zb
