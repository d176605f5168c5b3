/*
 * Tries the backend's box first and, if that answers false, writes title and text as one UTF-8
 * line to standard error; an empty title leaves out the colon.
 */
#include "platform/window/message_box.h"

#include <cstdio>
#include <string>

#include "base/text.h"
#include "platform/window/video_backend.h"

namespace zb::platform {

void ShowMessageBox(std::string_view title, std::string_view cp1252_text) {
  if (ShowMessageBoxOnBackend(title, cp1252_text)) return;
  std::string line = Cp1252ToUtf8(title);
  if (!line.empty()) line += ": ";
  line += Cp1252ToUtf8(cp1252_text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace zb::platform
