// Placing text on the clipboard, as plain text.
#include <optional>

#include "console/console.h"
#include "platform/window/window.h"

namespace zb {

void ConsoleCopyToClipboard(std::string_view cp1252_text) {
  std::optional<platform::ClipboardSession> clipboard =
      platform::ClipboardSession::Open(ConsoleWindow());
  if (!clipboard) return;
  clipboard->Empty();
  clipboard->SetText(cp1252_text);
}

}  // namespace zb
