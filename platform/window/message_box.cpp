// The headless message box: the title and the text, in UTF-8, on one line of
// standard error. Nobody has to dismiss it, so it returns at once.
#include "platform/window/message_box.h"

#include <cstdio>
#include <string>

#include "base/text.h"

namespace zb::platform {

void ShowMessageBox(std::string_view title, std::string_view cp1252_text) {
  std::string line = Cp1252ToUtf8(title);
  if (!line.empty()) line += ": ";
  line += Cp1252ToUtf8(cp1252_text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace zb::platform
