// The console window itself: start-up of the console, opening the window
// from the settings, the stored window handle, and closing it.
#pragma once

#include <string>

#include "platform/window/window.h"

namespace zb {

inline constexpr const char* kConsoleClassName = "ZbWinCrt";

// The window procedure stores the window of every message it gets.
void SetConsoleWindowHandle(platform::WindowId window);

// The outer size computed when the window opened.
platform::Size ConsoleWindowSize();

// The title the window opens with: the program file's full path, at most
// 80 characters.
const std::string& ConsoleWindowTitle();

// Closes an open window without its destruction handler: deletes the font,
// gives the window the default procedure and destroys it.
void ConsoleCloseWindow();

}  // namespace zb
