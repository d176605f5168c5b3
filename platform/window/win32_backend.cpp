// The win32 backend: real windows through USER and GDI.
#include "platform/window/video_backend.h"

namespace zb::platform {

std::unique_ptr<VideoBackend> MakeWin32Backend(std::string& error) {
  error = "the win32 window backend is not built yet";
  return nullptr;
}

}  // namespace zb::platform
