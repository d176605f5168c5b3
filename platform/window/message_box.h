// A simple modal message box: shows a text and returns when the user has
// dismissed it. Without a window system (the headless backend) the text goes
// to standard error and the call returns at once.
#pragma once

#include <string_view>

namespace zb::platform {

// title and text are Windows-1252.
void ShowMessageBox(std::string_view title, std::string_view cp1252_text);

}  // namespace zb::platform
