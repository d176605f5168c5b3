// The console window's operations, as the rest of the program calls them:
// an 80 x 25 text screen in a window, its keyboard queue and line input,
// the message pumps and the ways the program ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console_link/console_link.h"
#include "platform/system/messages.h"

namespace zb {

// The messages 957, 2980 and 1123 and the block-done hook are the
// console link's (console_link/console_link.h).

// Binds the standard streams to the console, installs the end hook and makes
// the console the one the code below it reaches through its link; the window
// itself opens on the first output, colour change, clear or key test.
void ConsoleInitialise();

void ConsoleOpen();
void ConsoleWrite(std::string_view bytes);
void ConsoleClearScreen();
void ConsoleSetTextColor(uint8_t colour);
void ConsoleSetBackColor(uint8_t colour);

bool ConsoleKeyWaiting();
uint8_t ConsoleReadKey();
// One edited line ended by Enter, with its closing CR LF, at most size bytes.
std::string ConsoleReadLine(size_t size);
void ConsolePumpAllMessages();
void ConsolePumpWindowMessages();
void ConsoleDelay(uint16_t ms);
// Blocks until a message arrives (no busy loop). When none can ever arrive
// (only without a window system: no key, timer or sound left to come) the
// program ends as on a quit message, with a line on standard error.
void ConsoleWaitMessage();
void ConsoleCopyToClipboard(std::string_view cp1252_text);
[[noreturn]] void ConsoleEnd();
[[noreturn]] void ConsoleAbort();

// The console window, to which the wave-out device and the engines post.
platform::WindowId ConsoleWindow();

// Installs the wave-out block-done hook (console_link.h).
void ConsoleSetBlockDoneHandler(BlockDoneHandler handler);

}  // namespace zb
