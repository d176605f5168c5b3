// Reading an edited line from the keyboard queue, with echo.
#include <algorithm>
#include <string>

#include "console/console.h"

namespace zb {

std::string ConsoleReadLine(size_t size) {
  // Room for at least the closing CR LF.
  size = std::clamp<size_t>(size, 2, 0xFFFF);
  std::string line;
  for (;;) {
    const uint8_t key = ConsoleReadKey();
    if (key == 13) break;
    if (key == 8) {
      if (!line.empty()) {
        line.pop_back();
        ConsoleWrite("\b");
      }
    } else if (key >= 32) {
      // Beyond the limit keys are dropped without echo. Two-entry codes
      // count with their second entry; their leading 0 is ignored.
      if (line.size() < size - 2) {
        line += static_cast<char>(key);
        ConsoleWrite(std::string(1, static_cast<char>(key)));
      }
    }
  }
  ConsoleWrite("\r\n");
  return line + "\r\n";
}

}  // namespace zb
