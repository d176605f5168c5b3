// Which backend runs on Linux: sdl where a display is reachable, else the
// terminal the program runs in, else headless.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/window/video_backend.h"

namespace zb::platform {
namespace {

std::string StartHeadless() {
  std::string error;
  std::unique_ptr<VideoBackend> headless = MakeHeadlessBackend(error);
  // A null backend needs no check here: InstallVideoBackend then answers error, which
  // MakeHeadlessBackend has filled by this point.
  return InstallVideoBackend(std::move(headless), error);
}

bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(name);
    // A variable set to nothing counts as unset, so DISPLAY="" alone does not lead to an sdl
    // attempt.
    if (v && *v) return true;
  }
  return false;
}

// Without a display: the terminal when standard output is one (a user at
// the text console or over SSH), else headless (a pipe or a file).
std::string StartWithoutDisplay(const std::string& why_not_sdl) {
  if (isatty(1)) {
    std::string error;
    if (std::unique_ptr<VideoBackend> terminal = MakeTerminalBackend(error)) {
      return InstallVideoBackend(std::move(terminal), {});
    }
    std::fprintf(stderr, "the terminal cannot be used (%s): running headless\n", error.c_str());
  } else if (!why_not_sdl.empty()) {
    std::fprintf(stderr, "no display reachable (%s): running headless\n", why_not_sdl.c_str());
  }
  return StartHeadless();
}

}  // namespace

std::string StartVideo() {
  // An empty answer means success, so a second start keeps the running backend and does not read
  // ZELBAR_VIDEO.
  if (VideoRunning()) return {};
  const char* choice = std::getenv("ZELBAR_VIDEO");
  const std::string name = choice ? choice : "";
  if (name == "headless") return StartHeadless();
  if (name == "terminal") return StartVideo(VideoKind::kTerminal);
  if (name == "win32") return "ZELBAR_VIDEO=win32: the win32 backend runs on Windows only";
  if (name != "sdl" && !name.empty()) {
    return "ZELBAR_VIDEO=" + name + ": the backends are sdl, terminal and headless";
  }
  // Only the automatic choice skips sdl for want of a display variable; ZELBAR_VIDEO=sdl goes on
  // to try it and gets its error back.
  if (name.empty() && !DisplayNamed()) return StartWithoutDisplay({});
  std::string error;
  std::unique_ptr<VideoBackend> sdl = MakeSdlBackend(error);
  if (sdl) return InstallVideoBackend(std::move(sdl), {});
  if (name == "sdl") return "ZELBAR_VIDEO=sdl: " + error;
  // StartWithoutDisplay reports the sdl error only when standard output is no terminal, so the
  // terminal case is reported here and the error appears once either way.
  if (isatty(1)) {
    std::fprintf(stderr, "no display reachable (%s): running in the terminal\n", error.c_str());
  }
  return StartWithoutDisplay(error);
}

// A backend asked for by kind has no fallback: if it cannot be made, the caller gets the reason
// and nothing is installed.
std::string StartVideo(VideoKind kind) {
  if (VideoRunning()) return {};
  std::string error;
  switch (kind) {
    case VideoKind::kHeadless:
      return StartHeadless();
    case VideoKind::kTerminal: {
      std::unique_ptr<VideoBackend> terminal = MakeTerminalBackend(error);
      return InstallVideoBackend(std::move(terminal), "ZELBAR_VIDEO=terminal: " + error);
    }
    case VideoKind::kWin32:
      return "the win32 backend runs on Windows only";
    case VideoKind::kSdl:
      break;
  }
  std::unique_ptr<VideoBackend> sdl = MakeSdlBackend(error);
  return InstallVideoBackend(std::move(sdl), "sdl backend: " + error);
}

}  // namespace zb::platform
