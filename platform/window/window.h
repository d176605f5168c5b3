// Windows, drawing and the rest of the window system, as the console uses
// them: a top-level window with a procedure that receives numbered messages,
// paint cycles over an update rectangle, fonts with their metrics, opaque
// text runs, pixel copies and fills, the caret, the plain-text clipboard and
// the default beep. The semantics are those of the desktop convention the
// console is written against, so that each call maps onto one call of that
// platform; behind them sits one of these backends:
//   sdl       a real window (SDL2, SDL2_ttf, fontconfig), Linux;
//   terminal  the window drawn as text in the terminal the program started
//             from, keys read from it in raw mode, the real clock, Linux;
//   win32     a real window through USER and GDI, Windows;
//   headless  an in-memory picture, scripted keys and the virtual clock.
// Everything here belongs to the GUI thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/messages.h"

namespace zb::platform {

// Window messages (desktop numbering).
inline constexpr uint32_t kCreateMessage = 0x0001;
inline constexpr uint32_t kDestroyMessage = 0x0002;
inline constexpr uint32_t kSetFocusMessage = 0x0007;
inline constexpr uint32_t kKillFocusMessage = 0x0008;
inline constexpr uint32_t kPaintMessage = 0x000F;
inline constexpr uint32_t kCloseMessage = 0x0010;
inline constexpr uint32_t kGetMinMaxInfoMessage = 0x0024;
inline constexpr uint32_t kKeyDownMessage = 0x0100;
inline constexpr uint32_t kKeyUpMessage = 0x0101;
inline constexpr uint32_t kCharMessage = 0x0102;
inline constexpr uint32_t kSysKeyDownMessage = 0x0104;
inline constexpr uint32_t kSysKeyUpMessage = 0x0105;
inline constexpr uint32_t kSysCharMessage = 0x0106;
inline constexpr uint32_t kMouseMoveMessage = 0x0200;
inline constexpr uint32_t kRButtonDownMessage = 0x0204;
inline constexpr uint32_t kRButtonUpMessage = 0x0205;

// Mouse messages carry the client position as x | y << 16.
inline int64_t PackPoint(int x, int y) {
  return (static_cast<int64_t>(y & 0xFFFF) << 16) | (x & 0xFFFF);
}

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

// Right and bottom are exclusive.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  bool operator==(const Rect&) const = default;
};
Rect Union(const Rect& a, const Rect& b);
Rect Intersection(const Rect& a, const Rect& b);

// 0xRRGGBB.
using Colour = uint32_t;
constexpr Colour Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return (Colour{r} << 16) | (Colour{g} << 8) | b;
}

// The answer to the size-limit query, all in outer window pixels. The
// platform fills in its proposal before asking.
struct SizeLimits {
  Size max_size;
  Point max_position;
  Size min_track;
  Size max_track;
};

// A window procedure. limits is set only for the size-limit query.
using WindowProcedure = int64_t (*)(const Message& message, SizeLimits* limits);

// The platform's default handling: a close message destroys the window,
// Alt+F4 asks it to close, a paint request is answered by validating.
int64_t DefaultWindowProcedure(const Message& message, SizeLimits* limits);

// ---- Starting the window system

enum class VideoKind { kSdl, kTerminal, kHeadless, kWin32 };

// Starts the backend ZELBAR_VIDEO names. On Linux: sdl, terminal or
// headless; default sdl when a display is reachable, else terminal when
// standard output is a terminal, else headless. On Windows: win32 (the
// default) or headless, which the default falls back to when no window can
// be made. Empty when a backend runs (later calls do nothing); else why
// none could start: a value that names no backend of this system, sdl
// without a display, terminal without a terminal, or a ZELBAR_KEYS script
// that cannot be read. The caller ends the program for it (exit code 2).
[[nodiscard]] std::string StartVideo();
// Starts the given backend (tests); empty, or why it could not start.
std::string StartVideo(VideoKind kind);

// ---- Windows

struct WindowClass {
  std::string name;
  WindowProcedure procedure = DefaultWindowProcedure;
  Colour background = 0;  // the brush a paint cycle erases with
};
// Registering a name again replaces the class.
void RegisterWindowClass(const WindowClass& window_class);

// Creates a top-level window of the class (caption, system menu, sizing
// frame, minimize and maximize boxes) with the outer size, at a position the
// platform chooses. While it is created the procedure receives the size-limit
// query and then the creation message. Answers 0 when the class is unknown
// or the window system cannot make the window. The window starts hidden with
// all of its client area to be painted (and erased).
WindowId CreateTopLevelWindow(std::string_view class_name, std::string_view cp1252_title,
                              Size outer_size);
enum class ShowMode { kNormal, kMaximized };
// Shows the window, which becomes the active one and gets the focus.
void ShowWindow(WindowId window, ShowMode mode);
// Serves the window's pending paint request at once, if it has one.
void UpdateWindow(WindowId window);
void SetWindowTitle(WindowId window, std::string_view cp1252_title);
std::string WindowTitle(WindowId window);
// Sends the destruction message, then removes the window.
void DestroyWindow(WindowId window);
bool IsWindow(WindowId window);
void SetWindowProcedure(WindowId window, WindowProcedure procedure);
// The Close item of the window's system menu; while it is disabled the
// close box and Alt+F4 do nothing. Enabled when the window is made.
void EnableCloseItem(WindowId window, bool enabled);
bool CloseItemEnabled(WindowId window);

// Adds the whole client area to the window's update region; with erase the
// next paint cycle fills it with the class background first.
void InvalidateWindow(WindowId window, bool erase);
// Adds a rectangle of the client area.
void InvalidateRect(WindowId window, const Rect& rect, bool erase);

// The window with the keyboard focus, 0 for none.
WindowId ActiveWindow();
// The outer rectangle of the window in screen pixels.
Rect WindowRect(WindowId window);
Size ClientSize(WindowId window);

struct SystemMetrics {
  Size sizing_frame;  // width and height of the sizing frame
  int caption_height = 0;
  Size screen;
};
SystemMetrics GetSystemMetrics();
// The part of the screen not taken by task bars.
Rect WorkArea();

// The queue's message dispatched to its window's procedure (nothing for
// thread messages or a window that is gone); answers the procedure's result.
int64_t DispatchMessage(const Message& message);
// A key down that types a character queues its character message ahead of
// everything else; answers whether it did.
bool TranslateMessage(const Message& message);
// Calls the window's procedure at once, as the platform does with messages
// it sends; 0 when the window is gone.
int64_t SendMessage(WindowId window, uint32_t id, uint64_t wparam = 0, int64_t lparam = 0);

// ---- Fonts

struct FontRequest {
  std::string face;  // empty: the platform chooses
  int height = 0;    // cell height in pixels; 0: a default height
  int width = 0;     // average character width; 0: matched to the height
  int weight = 0;    // 0 default, 400 normal, 700 bold
};

struct FontMetrics {
  int height = 0;
  int ascent = 0;
  int external_leading = 0;
  int average_width = 0;
  int overhang = 0;
};

// The largest cell height or width in pixels a font can be made with.
inline constexpr int kLargestFontPixels = 1024;

// A font made by the window system; deleted with the object.
class Font {
 public:
  // Nothing when the platform cannot make any font for the request (a
  // height or width beyond kLargestFontPixels among the reasons).
  static std::optional<Font> Create(const FontRequest& request);
  Font(Font&& other) noexcept;
  Font& operator=(Font&& other) noexcept;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();
  int id() const { return id_; }

 private:
  explicit Font(int id) : id_(id) {}
  int id_ = 0;
};

// ---- Drawing

class Picture;

// A memory bitmap compatible with the windows: pixels off the screen, which
// a drawing context fills from its window and stretches back onto it. It
// starts black.
class Bitmap {
 public:
  explicit Bitmap(Size size);
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  ~Bitmap();
  Size size() const;
  // Nothing outside the bitmap.
  std::optional<Colour> PixelAt(Point at) const;

 private:
  friend class Canvas;
  std::unique_ptr<Picture> picture_;
};

// A drawing context: of a window's client area, or (window 0) of the screen,
// which measures fonts and draws nothing. It starts with the fixed system
// font selected; what it draws reaches the screen when it is given back
// (destroyed).
class Canvas {
 public:
  explicit Canvas(WindowId window);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  virtual ~Canvas();

  // nullptr selects the fixed system font.
  void SelectFont(const Font* font);
  FontMetrics Metrics() const;
  void SetColours(Colour text, Colour back);
  // Draws a run of Windows-1252 characters with its top left at the point,
  // each in a cell of the font's average width, on an opaque background.
  void DrawText(Point at, std::string_view cp1252);
  // Copies a rectangle of the client area's pixels to another place in it.
  void CopyPixels(const Rect& from, Point to);
  void Fill(const Rect& rect, Colour colour);
  // Copies a rectangle of the client area's pixels into the bitmap at the
  // point; what lies outside the client area leaves the bitmap as it was.
  void CopyToBitmap(const Rect& from, Bitmap& bitmap, Point to) const;
  // Stretches a rectangle of the bitmap over a rectangle of the client area,
  // nearest neighbour: pixel (x, y) of to shows the bitmap's pixel
  // (from.left + (x - to.left) * from.Width() div to.Width(), and so for y),
  // black where that lies outside the bitmap.
  void StretchFromBitmap(const Bitmap& bitmap, const Rect& from, const Rect& to);
  // The colour of a client pixel; nothing outside the client area.
  std::optional<Colour> PixelAt(Point at) const;

 protected:
  WindowId window_;

 private:
  int font_ = 0;  // 0: the fixed system font
  Colour text_ = 0xFFFFFF;
  Colour back_ = 0;
  Rect drawn_;  // what is to be shown when the context is given back

  // The window's pixels; nullptr once the window or the window system is gone.
  Picture* Target() const;
};

// A paint cycle: takes the window's update region (erasing it first when so
// asked) and leaves the window validated.
class PaintCycle : public Canvas {
 public:
  explicit PaintCycle(WindowId window);
  const Rect& UpdateRect() const { return update_; }

 private:
  Rect update_;
};

// ---- Caret: one per program, belonging to the window that created it.

void CreateCaret(WindowId window, Size size);
void SetCaretPosition(Point at);
void ShowCaret(WindowId window);
void DestroyCaret();
struct CaretState {
  WindowId window = 0;
  Rect rect;
  bool visible = false;
};
std::optional<CaretState> CurrentCaret();

// ---- Clipboard, plain text

// The clipboard held open by a window: empty it, put text on it; the text
// goes to the clipboard when the session closes (is destroyed).
class ClipboardSession {
 public:
  // Nothing when the clipboard cannot be opened.
  static std::optional<ClipboardSession> Open(WindowId owner);
  ClipboardSession(ClipboardSession&& other) noexcept;
  ClipboardSession& operator=(ClipboardSession&&) = delete;
  ClipboardSession(const ClipboardSession&) = delete;
  ~ClipboardSession();
  void Empty();
  // The text up to its first zero byte, in Windows-1252.
  void SetText(std::string_view cp1252);

 private:
  ClipboardSession() = default;
  bool open_ = false;
  bool emptied_ = false;
  std::optional<std::string> text_;
};

// The plain text on the clipboard, in Windows-1252; nothing when none.
std::optional<std::string> ReadClipboardText();

// ---- The rest

// The default message beep.
void MessageBeep();

// The console's text as it is written: the headless backend mirrors it to
// standard output in UTF-8 (CR LF as a plain line end); a window system
// shows it in the window only.
void MirrorConsoleText(std::string_view cp1252);

}  // namespace zb::platform
