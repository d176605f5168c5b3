// A clipboard that outlives the program: on X11 and Wayland the text is
// handed to a helper that owns the selection after this process ends
// (wl-copy or xclip, fed on standard input), as users expect of a program
// that places text on the clipboard and ends.
#pragma once

#include <string_view>

namespace zb::platform {

// False when no helper could take the text (none installed, no display).
bool HandToClipboardOwner(std::string_view utf8);

}  // namespace zb::platform
