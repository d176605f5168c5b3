// The headless backend's extras, for tests and runs without a window
// system. At start it switches to the virtual clock, reads ZELBAR_KEYS
// (scripted input, see platform/key_script.h) and ZELBAR_CLIPBOARD (a file
// that receives the clipboard text in UTF-8 each time it is set); keys then
// come from standard input when it is a terminal, a pipe or a file. Its screen is
// 1280 x 800 with a work area of 1280 x 770.
#pragma once

#include <string>
#include <string_view>

namespace zb::platform::headless {

// Adds scripted input as ZELBAR_KEYS gives it; answers the error, empty
// when the whole text was read (nothing is added then).
std::string AddKeyScript(std::string_view utf8);

// Whether keys come from standard input once the script is used up.
void ReadKeysFromStandardInput(bool on);

// Whether the console's text goes to standard output (on at start).
void MirrorToStandardOutput(bool on);

// Sends the console's text to standard error instead, for tools whose
// standard output holds only their results.
void MirrorToStandardError();

// Fault injection: while on, no font can be made (as when a face's file
// cannot be read); Font::Create answers nothing.
void RefuseFonts(bool on);

// How many times the default beep sounded.
int BeepCount();

}  // namespace zb::platform::headless
