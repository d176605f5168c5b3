// A message for the user that the program cannot go on without telling:
// the text goes to standard error, headed by the title, and the call
// returns at once (there is no box on the screen yet).
#pragma once

#include <string_view>

namespace zb::platform {

// title and text are Windows-1252.
void ShowMessageBox(std::string_view title, std::string_view cp1252_text);

}  // namespace zb::platform
