// A stand-in for the console window, over the platform's message queue: a
// keyboard queue, the pumps (message 957 goes to the installed block-done
// handler), delays on the program clock and the standard streams. Tests
// install it with FakeConsoleReset, fill it and read what it saw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/messages.h"

namespace zb::testing {

// Starts a test afresh and installs the fake as the console: no keys, no
// output, no input lines, no handler; the standard streams bound to the fake
// (output kept, lines from the test).
void FakeConsoleReset();

// A key waiting at once.
void FakeConsolePressKey(uint8_t key);
// A key that arrives when the program clock reaches ms.
void FakeConsoleTypeAt(int64_t ms, uint8_t key);
size_t FakeConsoleKeyCount();

// What was written to the standard output stream.
std::string FakeConsoleOutput();
// Lines the standard input stream answers, in order; then empty lines.
void FakeConsoleAddInputLine(std::string line);
int FakeConsoleLinesRead();

// Every delay's milliseconds, in order.
const std::vector<uint16_t>& FakeConsoleDelays();
// Messages the pumps took that nothing handled (1123, 2980, ...).
const std::vector<platform::Message>& FakeConsoleOtherMessages();

}  // namespace zb::testing
