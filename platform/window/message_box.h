// A message for the user that the program cannot go on without telling: a
// modal box where the window system has one (the sdl backend's box, the
// terminal backend's box drawn over the console), shown until the user
// dismisses it; otherwise (headless, or before any window system started)
// one line on standard error, headed by the title, and the call returns at
// once.
#pragma once

#include <string_view>

namespace zb::platform {

// title and text are Windows-1252.
void ShowMessageBox(std::string_view title, std::string_view cp1252_text);

}  // namespace zb::platform
