// What a window-system backend does for platform/window.cpp, which keeps the
// windows' common state (procedures, update regions, the caret) itself. Only
// platform code includes this.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/messages.h"
#include "platform/window/picture.h"
#include "platform/window/window.h"

namespace zb::platform {

class VideoBackend : public InputSource {
 public:
  virtual VideoKind kind() const = 0;

  // A hidden window with a client area of the size; false when the window
  // system cannot make it.
  virtual bool OpenWindow(WindowId id, std::string_view cp1252_title, Size client) = 0;
  virtual void CloseWindow(WindowId id) = 0;
  virtual void ShowWindow(WindowId id, ShowMode mode, const SizeLimits& limits) = 0;
  virtual void SetTitle(WindowId id, std::string_view cp1252_title) = 0;
  virtual Rect OuterRect(WindowId id) = 0;
  virtual WindowId FocusWindow() = 0;
  // The client area's pixels; nullptr for an unknown window.
  virtual Picture* PictureOf(WindowId id) = 0;
  // Shows a changed part of the client area (with the caret over it).
  virtual void Present(WindowId id, const Rect& area) = 0;
  // The pixels the window shows.
  virtual std::optional<Picture> Snapshot(WindowId id) = 0;

  virtual SystemMetrics Metrics() = 0;
  virtual Rect WorkArea() = 0;

  // Font 0 is the fixed system font, which always exists.
  virtual std::optional<int> OpenFont(const FontRequest& request) = 0;
  virtual void CloseFont(int font) = 0;
  virtual FontMetrics MeasureFont(int font) = 0;
  virtual void DrawText(Picture& picture, int font, Point at, std::string_view cp1252, Colour text,
                        Colour back) = 0;
  // A window's pixels filled or copied within it; a backend that keeps more
  // than pixels (the terminal's characters) keeps them in step.
  virtual void Fill(Picture& picture, const Rect& rect, Colour colour) {
    picture.Fill(rect, colour);
  }
  virtual void CopyPixels(Picture& picture, const Rect& from, Point to) { picture.Copy(from, to); }

  // Nothing: an emptied clipboard.
  virtual void SetClipboardText(const std::optional<std::string>& cp1252) = 0;
  virtual std::optional<std::string> ClipboardText() = 0;
  virtual void Beep() = 0;
  virtual void Mirror(std::string_view cp1252) = 0;

  // A modal message box the user sees (and a screen reader reads), shown
  // until dismissed; false when the backend has none to show (the caller
  // then writes the message on standard error).
  virtual bool ShowMessageBox(std::string_view cp1252_title, std::string_view cp1252_text) = 0;

  // At program end: the window system is let go.
  virtual void Shutdown() = 0;
};

// Installs the backend as the running one, empty; or, when there is none,
// answers reason.
std::string InstallVideoBackend(std::unique_ptr<VideoBackend> backend, const std::string& reason);
bool VideoRunning();

// nullptr with the reason when ZELBAR_KEYS holds a script that cannot be read.
std::unique_ptr<VideoBackend> MakeHeadlessBackend(std::string& error);
// Linux only: nullptr with the reason when no display can be reached.
std::unique_ptr<VideoBackend> MakeSdlBackend(std::string& error);
// Linux only: nullptr with the reason when standard output is not a
// terminal or the terminal cannot be put into raw mode.
std::unique_ptr<VideoBackend> MakeTerminalBackend(std::string& error);
// Windows only: nullptr with the reason when the window system cannot make
// the backend's window class.
std::unique_ptr<VideoBackend> MakeWin32Backend(std::string& error);

// The running backend's message box; false when no backend runs or it has
// no box to show.
bool ShowMessageBoxOnBackend(std::string_view cp1252_title, std::string_view cp1252_text);

// Backends report: the client area changed size (its picture is new).
void NotifyClientResized(WindowId window);

// Backends ask: the window's size limits, as its procedure answers the
// size-limit query on the window system's proposal in limits (the minimum
// giving way to the maximum). False for an unknown window (limits as they
// were).
bool AskSizeLimits(WindowId window, SizeLimits& limits);

}  // namespace zb::platform
