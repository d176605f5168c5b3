// Which backend runs on Windows: win32 (real windows), or headless when
// asked for or when no window can be made (Wine without a display).
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

#include "platform/window/video_backend.h"

namespace zb::platform {
namespace {

std::string StartHeadless() {
  // The mirrored text goes out byte for byte, its lines ending in LF as on
  // Linux, not translated to CR LF by the C library.
  std::fflush(stdout);
  _setmode(_fileno(stdout), _O_BINARY);
  std::string error;
  std::unique_ptr<VideoBackend> headless = MakeHeadlessBackend(error);
  return InstallVideoBackend(std::move(headless), error);
}

}  // namespace

std::string StartVideo() {
  if (VideoRunning()) return {};
  const char* choice = std::getenv("ZELBAR_VIDEO");
  const std::string name = choice ? choice : "";
  if (name == "headless") return StartHeadless();
  if (name == "sdl" || name == "terminal") {
    return "ZELBAR_VIDEO=" + name + ": the " + name +
           " backend runs on Linux only; on Windows the backends are win32 and headless";
  }
  if (name != "win32" && !name.empty()) {
    return "ZELBAR_VIDEO=" + name + ": the backends are win32 and headless";
  }
  std::string error;
  std::unique_ptr<VideoBackend> win32 = MakeWin32Backend(error);
  if (win32) return InstallVideoBackend(std::move(win32), {});
  if (name == "win32") return "ZELBAR_VIDEO=win32: " + error;
  std::fprintf(stderr, "no window can be made (%s): running headless\n", error.c_str());
  return StartHeadless();
}

std::string StartVideo(VideoKind kind) {
  if (VideoRunning()) return {};
  switch (kind) {
    case VideoKind::kHeadless:
      return StartHeadless();
    case VideoKind::kSdl:
      return "the sdl backend runs on Linux only";
    case VideoKind::kTerminal:
      return "the terminal backend runs on Linux only";
    case VideoKind::kWin32:
      break;
  }
  std::string error;
  std::unique_ptr<VideoBackend> win32 = MakeWin32Backend(error);
  return InstallVideoBackend(std::move(win32), "win32 backend: " + error);
}

}  // namespace zb::platform
