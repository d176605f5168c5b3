// The win32 backend: real windows through USER and GDI. Each window's client
// area is kept as a picture in memory, which the console draws into; what a
// drawing context gives back is copied into the picture the window shows
// (with the caret over it) and from there onto the screen, so that pixel
// copies, repaints and snapshots all work on the same pixels. Text is drawn
// by GDI into a memory bitmap and copied into the picture.
//
// Texts cross into the window system as UTF-16, converted from
// Windows-1252 here, so that they read the same whatever the system's ANSI
// code page is.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/text.h"
#include "platform/system/clock.h"
#include "platform/window/keys.h"
#include "platform/window/video_backend.h"

// After our own headers, whose names the system's macros would rename.
#include <windows.h>
#undef DrawText

namespace zb::platform {
namespace {

constexpr char kClassName[] = "ZbWinCrt";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kExStyle = 0;

std::wstring ToWide(std::string_view cp1252) {
  std::wstring wide;
  wide.reserve(cp1252.size());
  for (const char c : cp1252) {
    wide += static_cast<wchar_t>(Cp1252ToCodePoint(static_cast<unsigned char>(c)));
  }
  return wide;
}

std::string FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int n = static_cast<int>(wide.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(std::max(0, size)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), n, utf8.data(), size, nullptr, nullptr);
  return Utf8ToCp1252(utf8);
}

COLORREF ToColorRef(Colour c) {
  return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

// Bytes without a glyph in the code page: drawn as blanks, as the other
// backends draw them.
bool HasGlyph(uint8_t c) {
  switch (c) {
    case 0x7F:
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D:
      return false;
    default:
      return c >= 0x20;
  }
}

// A 32-bit top-down memory bitmap selected into a memory context: the
// layout of a picture's pixels (0x00RRGGBB).
class DibSection {
 public:
  DibSection() = default;
  DibSection(const DibSection&) = delete;
  DibSection& operator=(const DibSection&) = delete;
  ~DibSection() { Release(); }

  // The context, with a bitmap of at least the size; nullptr when GDI
  // cannot make one.
  HDC Get(Size size) {
    if (dc_ && size.width <= size_.width && size.height <= size_.height) return dc_;
    Release();
    const Size want{std::max(size.width, size_.width), std::max(size.height, size_.height)};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = std::max(1, want.width);
    info.bmiHeader.biHeight = -std::max(1, want.height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) return nullptr;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_ || !bits) {
      Release();
      return nullptr;
    }
    old_ = SelectObject(dc_, bitmap_);
    bits_ = static_cast<const uint32_t*>(bits);
    size_ = Size{std::max(1, want.width), std::max(1, want.height)};
    return dc_;
  }

  HDC dc() const { return dc_; }
  Colour At(int x, int y) const {
    return bits_[static_cast<size_t>(y) * size_.width + x] & 0xFFFFFF;
  }

 private:
  void Release() {
    if (dc_ && old_) SelectObject(dc_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    old_ = nullptr;
    bits_ = nullptr;
    size_ = Size{};
  }

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  const uint32_t* bits_ = nullptr;
  Size size_;
};

// A rectangle of a picture put on a window's context.
void Blit(HDC dc, const Picture& picture, const Rect& area) {
  const Rect r = Intersection(area, picture.Bounds());
  if (r.Empty()) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.width();
  info.bmiHeader.biHeight = -picture.height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Top-down: scan line 0 is the picture's top row.
  SetDIBitsToDevice(dc, r.left, r.top, static_cast<DWORD>(r.Width()),
                    static_cast<DWORD>(r.Height()), r.left, picture.height() - r.bottom, 0,
                    static_cast<UINT>(picture.height()), picture.pixels().data(), &info,
                    DIB_RGB_COLORS);
}

struct Win32Window {
  HWND hwnd = nullptr;
  Picture picture;  // what the console draws
  Picture shown;    // what the window shows: the picture as presented, the caret over it
};

struct Win32Font {
  HFONT font = nullptr;  // the stock fixed system font for font 0
  FontMetrics metrics;
};

uint8_t HeldNow() {
  uint8_t held = 0;
  if (GetKeyState(VK_SHIFT) & 0x8000) held |= kShiftHeld;
  if (GetKeyState(VK_CONTROL) & 0x8000) held |= kCtrlHeld;
  if (GetKeyState(VK_MENU) & 0x8000) held |= kAltHeld;
  return held;
}

class Win32Backend;
Win32Backend* g_win32 = nullptr;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

class Win32Backend final : public VideoBackend {
 public:
  bool Start(std::string& error) {
    instance_ = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance_;
    wc.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kClassName;
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      error = "cannot register the window class (error " + std::to_string(GetLastError()) + ")";
      return false;
    }
    wake_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!wake_) {
      error = "cannot make the wake-up event";
      return false;
    }
    // A window system without a display (Wine without X) makes no window.
    HWND probe = CreateWindowExA(kExStyle, kClassName, "", kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                 100, 100, nullptr, nullptr, instance_, nullptr);
    if (!probe) {
      error = "the window system makes no window (error " + std::to_string(GetLastError()) + ")";
      return false;
    }
    ::DestroyWindow(probe);
    OpenSystemFont();
    running_ = true;
    return true;
  }

  ~Win32Backend() override {
    Shutdown();
    if (wake_) CloseHandle(wake_);
    if (g_win32 == this) g_win32 = nullptr;
  }

  VideoKind kind() const override { return VideoKind::kWin32; }

  bool OpenWindow(WindowId id, std::string_view cp1252_title, Size client) override {
    RECT outer{0, 0, std::max(1, client.width), std::max(1, client.height)};
    AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
    windows_[id] = Win32Window{nullptr, Picture(client.width, client.height),
                               Picture(client.width, client.height)};
    // The size-limit query comes before anything names the window.
    creating_ = id;
    HWND hwnd = CreateWindowExA(kExStyle, kClassName, "", kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                outer.right - outer.left, outer.bottom - outer.top, nullptr,
                                nullptr, instance_, nullptr);
    creating_ = 0;
    if (!hwnd) {
      std::fprintf(stderr, "cannot create the window (error %lu)\n", GetLastError());
      windows_.erase(id);
      return false;
    }
    Win32Window& w = windows_[id];
    w.hwnd = hwnd;
    SetWindowTextW(hwnd, ToWide(cp1252_title).c_str());
    // The window keeps the client size it was asked for, whatever the
    // frame turned out to be.
    TakeSize(id);
    return true;
  }

  void CloseWindow(WindowId id) override {
    const auto it = windows_.find(id);
    if (it == windows_.end()) return;
    const HWND hwnd = it->second.hwnd;
    windows_.erase(it);
    if (hwnd) ::DestroyWindow(hwnd);
  }

  void ShowWindow(WindowId id, ShowMode mode, const SizeLimits&) override {
    Win32Window* w = Find(id);
    if (!w) return;
    ::ShowWindow(w->hwnd, mode == ShowMode::kMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    SetForegroundWindow(w->hwnd);
    SetFocus(w->hwnd);
    TakeSize(id);
  }

  void SetTitle(WindowId id, std::string_view cp1252_title) override {
    if (Win32Window* w = Find(id)) SetWindowTextW(w->hwnd, ToWide(cp1252_title).c_str());
  }

  Rect OuterRect(WindowId id) override {
    Win32Window* w = Find(id);
    RECT r{};
    if (!w || !GetWindowRect(w->hwnd, &r)) return Rect{};
    return Rect{r.left, r.top, r.right, r.bottom};
  }

  WindowId FocusWindow() override { return IdOf(GetFocus()); }

  Picture* PictureOf(WindowId id) override {
    Win32Window* w = Find(id);
    return w ? &w->picture : nullptr;
  }

  void Present(WindowId id, const Rect& area) override {
    Win32Window* w = Find(id);
    if (!w) return;
    const Rect r = Intersection(area, w->picture.Bounds());
    if (r.Empty()) return;
    // The part shown, with the caret inverted over it.
    Picture part(r.Width(), r.Height());
    part.Paste(w->picture, Point{-r.left, -r.top}, part.Bounds());
    if (const auto caret = CurrentCaret(); caret && caret->visible && caret->window == id) {
      part.Invert(Rect{caret->rect.left - r.left, caret->rect.top - r.top,
                       caret->rect.right - r.left, caret->rect.bottom - r.top});
    }
    w->shown.Paste(part, Point{r.left, r.top}, w->shown.Bounds());
    if (HDC dc = GetDC(w->hwnd)) {
      Blit(dc, w->shown, r);
      ReleaseDC(w->hwnd, dc);
    }
  }

  std::optional<Picture> Snapshot(WindowId id) override {
    Win32Window* w = Find(id);
    if (!w) return std::nullopt;
    return w->shown;
  }

  SystemMetrics Metrics() override {
    const int padding = ::GetSystemMetrics(SM_CXPADDEDBORDER);
    return SystemMetrics{Size{::GetSystemMetrics(SM_CXSIZEFRAME) + padding,
                              ::GetSystemMetrics(SM_CYSIZEFRAME) + padding},
                         ::GetSystemMetrics(SM_CYCAPTION),
                         Size{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)}};
  }

  Rect WorkArea() override {
    RECT r{};
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0)) {
      const Size screen = Metrics().screen;
      return Rect{0, 0, screen.width, screen.height};
    }
    return Rect{r.left, r.top, r.right, r.bottom};
  }

  std::optional<int> OpenFont(const FontRequest& request) override {
    HFONT font = CreateFontA(request.height, request.width, 0, 0, request.weight, FALSE, FALSE,
                             FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                             request.face.empty() ? nullptr : request.face.c_str());
    if (!font) return std::nullopt;
    const int id = next_font_++;
    fonts_[id] = Win32Font{font, MetricsOf(font)};
    return id;
  }

  void CloseFont(int font) override {
    const auto it = fonts_.find(font);
    if (it == fonts_.end() || font == 0) return;
    DeleteObject(it->second.font);
    fonts_.erase(it);
  }

  FontMetrics MeasureFont(int font) override { return FontOf(font).metrics; }

  // Each character in a cell of the font's average width, clipped to the
  // run, on an opaque background.
  void DrawText(Picture& picture, int font, Point at, std::string_view cp1252, Colour text,
                Colour back) override {
    const Win32Font& f = FontOf(font);
    const int cell = std::max(1, f.metrics.average_width);
    const Rect run{at.x, at.y, at.x + cell * static_cast<int>(cp1252.size()),
                   at.y + f.metrics.height};
    const Rect visible = Intersection(run, picture.Bounds());
    if (visible.Empty()) return;
    HDC dc = text_bitmap_.Get(Size{run.Width(), run.Height()});
    if (!dc) return;
    std::wstring wide;
    wide.reserve(cp1252.size());
    for (const char c : cp1252) {
      const auto byte = static_cast<uint8_t>(c);
      wide += HasGlyph(byte) ? static_cast<wchar_t>(Cp1252ToCodePoint(byte)) : L' ';
    }
    const std::vector<INT> advances(wide.size(), cell);
    const HGDIOBJ old = SelectObject(dc, f.font);
    SetTextColor(dc, ToColorRef(text));
    SetBkColor(dc, ToColorRef(back));
    SetBkMode(dc, OPAQUE);
    SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    const RECT box{0, 0, run.Width(), run.Height()};
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &box, wide.data(),
                static_cast<UINT>(wide.size()), advances.data());
    GdiFlush();
    SelectObject(dc, old);
    for (int y = visible.top; y < visible.bottom; ++y) {
      for (int x = visible.left; x < visible.right; ++x) {
        picture.Set(x, y, text_bitmap_.At(x - run.left, y - run.top));
      }
    }
  }

  // Both forms go on the clipboard: the text as it is, and the system's own
  // conversion of it for programs that read the ANSI form.
  void SetClipboardText(const std::optional<std::string>& cp1252) override {
    if (!OpenClipboardOf(FocusWindow())) {
      std::fprintf(stderr, "the clipboard cannot be opened\n");
      return;
    }
    EmptyClipboard();
    if (cp1252) {
      const std::wstring wide = ToWide(*cp1252);
      const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
      if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* p = GlobalLock(memory)) {
          std::copy_n(wide.c_str(), wide.size() + 1, static_cast<wchar_t*>(p));
          GlobalUnlock(memory);
          if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
        } else {
          GlobalFree(memory);
        }
      }
    }
    CloseClipboard();
  }

  std::optional<std::string> ClipboardText() override {
    if (!OpenClipboardOf(0)) return std::nullopt;
    std::optional<std::string> text;
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* p = static_cast<const wchar_t*>(GlobalLock(memory))) {
        // At most the memory's size, up to the first zero.
        const size_t most = GlobalSize(memory) / sizeof(wchar_t);
        text = FromWide(std::wstring_view(p, std::find(p, p + most, L'\0') - p));
        GlobalUnlock(memory);
      }
    }
    CloseClipboard();
    return text;
  }

  void Beep() override { ::MessageBeep(MB_OK); }

  void Mirror(std::string_view) override {}

  bool ShowMessageBox(std::string_view cp1252_title, std::string_view cp1252_text) override {
    if (!running_) return false;
    HWND parent = nullptr;
    if (Win32Window* w = Find(FocusWindow())) parent = w->hwnd;
    return MessageBoxW(parent, ToWide(cp1252_text).c_str(), ToWide(cp1252_title).c_str(),
                       MB_OK | MB_ICONINFORMATION) != 0;
  }

  void Shutdown() override {
    for (auto& [id, f] : fonts_) {
      if (id != 0 && f.font) DeleteObject(f.font);
    }
    fonts_.clear();
    std::map<WindowId, Win32Window> windows;
    windows.swap(windows_);
    for (auto& [id, w] : windows) {
      if (w.hwnd) ::DestroyWindow(w.hwnd);
    }
    running_ = false;
  }

  // ---- Input

  void Wake() override {
    if (wake_) SetEvent(wake_);
  }

  // What the window system has queued is taken first; only when there was
  // nothing does the wait begin, woken by window messages, by input and by
  // a message posted to the program.
  bool WaitForInput(std::optional<int64_t> until_ms) override {
    if (Drain()) return true;
    const int64_t wait = until_ms ? std::max<int64_t>(0, *until_ms - ClockMs()) : -1;
    if (wait == 0) return true;
    const DWORD timeout =
        wait < 0 ? INFINITE : static_cast<DWORD>(std::min<int64_t>(wait, 0x7FFFFFFF));
    MsgWaitForMultipleObjectsEx(1, &wake_, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    Drain();
    return true;
  }

  // ---- The window procedure's side

  LRESULT Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    WindowId id = IdOf(hwnd);
    if (!id && creating_) {
      // The window being made: the size-limit query comes before
      // CreateWindowExA returns (and before the creation messages).
      if (Win32Window* w = Find(creating_); w && !w->hwnd) {
        w->hwnd = hwnd;
        id = creating_;
      }
    }
    if (!id) return DefWindowProcA(hwnd, message, wparam, lparam);
    switch (message) {
      case WM_GETMINMAXINFO:
        AnswerSizeLimits(id, reinterpret_cast<MINMAXINFO*>(lparam));
        return 0;
      case WM_ERASEBKGND:
        return 1;  // the picture covers all of the client area
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (Win32Window* w = Find(id); w && dc) {
          Blit(dc, w->shown,
               Rect{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom});
        }
        EndPaint(hwnd, &ps);
        return 0;
      }
      case WM_SIZE:
        if (wparam != SIZE_MINIMIZED) TakeSize(id);
        return 0;
      case WM_CLOSE:
        if (CloseItemEnabled(id)) Post(id, kCloseMessage);
        return 0;
      case WM_SETFOCUS:
        Post(id, kSetFocusMessage);
        return 0;
      case WM_KILLFOCUS:
        Post(id, kKillFocusMessage);
        return 0;
      case WM_MOUSEMOVE:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
        PostMouse(id, hwnd, message, wparam, lparam);
        return 0;
      default:
        return DefWindowProcA(hwnd, message, wparam, lparam);
    }
  }

 private:
  Win32Window* Find(WindowId id) {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
  }

  WindowId IdOf(HWND hwnd) const {
    if (!hwnd) return 0;
    for (const auto& [id, w] : windows_) {
      if (w.hwnd == hwnd) return id;
    }
    return 0;
  }

  // Another program may hold the clipboard a moment.
  bool OpenClipboardOf(WindowId owner) {
    HWND hwnd = nullptr;
    if (Win32Window* w = Find(owner)) hwnd = w->hwnd;
    for (int attempt = 0; attempt < 10; ++attempt) {
      if (OpenClipboard(hwnd)) return true;
      ::Sleep(10);
    }
    return false;
  }

  FontMetrics MetricsOf(HFONT font) {
    FontMetrics m{16, 13, 0, 8, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return m;
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm{};
    if (GetTextMetricsA(dc, &tm)) {
      m.height = tm.tmHeight;
      m.ascent = tm.tmAscent;
      m.external_leading = tm.tmExternalLeading;
      m.average_width = std::max<int>(1, tm.tmAveCharWidth);
      m.overhang = tm.tmOverhang;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return m;
  }

  void OpenSystemFont() {
    const auto font = static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT));
    fonts_[0] = Win32Font{font, MetricsOf(font)};
  }

  const Win32Font& FontOf(int font) {
    const auto it = fonts_.find(font);
    return it == fonts_.end() ? fonts_[0] : it->second;
  }

  // The window's client size now; a new size gets new pictures to paint.
  void TakeSize(WindowId id) {
    Win32Window* w = Find(id);
    if (!w || !w->hwnd) return;
    RECT r{};
    if (!GetClientRect(w->hwnd, &r)) return;
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    if (width == w->picture.width() && height == w->picture.height()) return;
    w->picture = Picture(width, height);
    w->shown = Picture(width, height);
    NotifyClientResized(id);
  }

  void AnswerSizeLimits(WindowId id, MINMAXINFO* info) {
    SizeLimits limits;
    limits.max_size = Size{info->ptMaxSize.x, info->ptMaxSize.y};
    limits.max_position = Point{info->ptMaxPosition.x, info->ptMaxPosition.y};
    limits.min_track = Size{info->ptMinTrackSize.x, info->ptMinTrackSize.y};
    limits.max_track = Size{info->ptMaxTrackSize.x, info->ptMaxTrackSize.y};
    if (!AskSizeLimits(id, limits)) return;
    info->ptMaxSize = POINT{limits.max_size.width, limits.max_size.height};
    info->ptMaxPosition = POINT{limits.max_position.x, limits.max_position.y};
    info->ptMinTrackSize = POINT{limits.min_track.width, limits.min_track.height};
    info->ptMaxTrackSize = POINT{limits.max_track.width, limits.max_track.height};
  }

  // Everything the window system has queued: key messages become the
  // program's, the rest goes to the window procedure. Answers whether there
  // was anything.
  bool Drain() {
    bool any = false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      any = true;
      if (msg.message == WM_QUIT) {
        PostQuit(static_cast<int>(msg.wParam));
        continue;
      }
      if (TakeKey(msg)) continue;
      DispatchMessageW(&msg);
    }
    return any;
  }

  // Key messages of our windows go to the program's queue with their
  // numbers and parameters: held keys and the typed character above the
  // 32 bits the window system uses.
  bool TakeKey(const MSG& msg) {
    switch (msg.message) {
      case WM_KEYDOWN:
      case WM_KEYUP:
      case WM_SYSKEYDOWN:
      case WM_SYSKEYUP:
      case WM_CHAR:
      case WM_SYSCHAR:
      case WM_DEADCHAR:
      case WM_SYSDEADCHAR:
        break;
      default:
        return false;
    }
    const WindowId id = IdOf(msg.hwnd);
    if (!id) return false;
    const auto flags = static_cast<int64_t>(static_cast<uint32_t>(msg.lParam));
    uint8_t held = HeldNow();
    // The message's own word counts too: Alt is held when it says so.
    if (flags & (int64_t{1} << 29)) held |= kAltHeld;
    switch (msg.message) {
      case WM_CHAR:
      case WM_SYSCHAR: {
        // A character by itself (an input method's, or another program's):
        // the window system's translation is never asked for here.
        const std::string cp1252 = FromWide(std::wstring(1, static_cast<wchar_t>(msg.wParam)));
        for (const char c : cp1252) {
          Message m = CharacterMessage(id, static_cast<uint8_t>(c), held);
          if (msg.message == WM_SYSCHAR) m.id = kSysCharMessage;
          Post(m);
        }
        return true;
      }
      case WM_DEADCHAR:
      case WM_SYSDEADCHAR:
        return true;
      default:
        break;
    }
    const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const auto vk = static_cast<uint8_t>(msg.wParam);
    std::wstring typed;
    if (down) typed = TypedText(msg);
    std::string text = typed.empty() ? std::string() : FromWide(typed);
    // Control characters are the key's own (TypedCharacter works them out).
    if (!text.empty() && static_cast<uint8_t>(text[0]) < 0x20) text.clear();
    // AltGr (the right Alt, which the system also reports as Ctrl) with text
    // is a shift level of the layout, not Ctrl+Alt.
    if (!text.empty() && (GetKeyState(VK_RMENU) & 0x8000)) {
      held &= static_cast<uint8_t>(~(kCtrlHeld | kAltHeld));
    }
    std::optional<uint8_t> first;
    if (!text.empty()) first = static_cast<uint8_t>(text[0]);
    const bool repeat = down && (flags & (int64_t{1} << 30));
    Message key = KeyMessage(id, vk, down, held, first, repeat);
    key.lparam = (key.lparam & ~int64_t{0xFFFFFFFF}) | flags;
    Post(key);
    // Further characters of the same key (a dead key that did not combine).
    if (first && TypedCharacterOf(key) == first) {
      for (size_t i = 1; i < text.size(); ++i) {
        Post(CharacterMessage(id, static_cast<uint8_t>(text[i]), held));
      }
    }
    return true;
  }

  // The text the keyboard layout gives a key down, as the window system's
  // translation would give it.
  static std::wstring TypedText(const MSG& msg) {
    BYTE state[256] = {};
    if (!GetKeyboardState(state)) return {};
    const auto scan = static_cast<UINT>((msg.lParam >> 16) & 0xFF);
    wchar_t out[8] = {};
    const int n = ToUnicode(static_cast<UINT>(msg.wParam), scan, state, out, 8, 0);
    if (n <= 0) return {};
    return std::wstring(out, static_cast<size_t>(n));
  }

  void PostMouse(WindowId id, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    const Win32Window* w = Find(id);
    if (!w) return;
    // While the right button is held the pointer is followed beyond the
    // window; the window hears of it at its nearest edge.
    if (message == WM_RBUTTONDOWN) SetCapture(hwnd);
    if (message == WM_RBUTTONUP && GetCapture() == hwnd) ReleaseCapture();
    const int x = std::clamp(static_cast<int>(static_cast<int16_t>(LOWORD(lparam))), 0,
                             std::max(0, w->picture.width() - 1));
    const int y = std::clamp(static_cast<int>(static_cast<int16_t>(HIWORD(lparam))), 0,
                             std::max(0, w->picture.height() - 1));
    Message m;
    m.window = id;
    m.id = message;
    m.wparam = wparam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
    m.lparam = WithHeldKeys(PackPoint(x, y), HeldNow());
    Post(m);
  }

  HINSTANCE instance_ = nullptr;
  HANDLE wake_ = nullptr;
  bool running_ = false;
  WindowId creating_ = 0;
  std::map<WindowId, Win32Window> windows_;
  std::map<int, Win32Font> fonts_;
  int next_font_ = 1;
  DibSection text_bitmap_;
};

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (!g_win32) return DefWindowProcA(hwnd, message, wparam, lparam);
  return g_win32->Procedure(hwnd, message, wparam, lparam);
}

}  // namespace

std::unique_ptr<VideoBackend> MakeWin32Backend(std::string& error) {
  auto backend = std::make_unique<Win32Backend>();
  g_win32 = backend.get();
  if (!backend->Start(error)) {
    g_win32 = nullptr;
    return nullptr;
  }
  return backend;
}

}  // namespace zb::platform
