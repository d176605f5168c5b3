// The sdl backend: real windows through SDL2. Each window's client area is
// kept as a picture in memory, drawn into by the console and copied to the
// window's surface when a drawing context is given back, so that pixel
// copies, repaints and snapshots all work on the same pixels.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <SDL2/SDL_ttf.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "base/text.h"
#include "platform/system/clock.h"
#include "platform/window/clipboard_owner.h"
#include "platform/window/font_files.h"
#include "platform/window/keys.h"
#include "platform/window/video_backend.h"

namespace zb::platform {
namespace {

// The client area is the window as SDL sizes it: no frame, no caption.
constexpr Size kFrame{0, 0};
constexpr int kCaption = 0;
constexpr int kSystemFontHeight = 16;
constexpr size_t kGlyphCacheLimit = 4096;

uint8_t VirtualKey(SDL_Scancode code, uint16_t mod) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return kVkA + (code - SDL_SCANCODE_A);
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return '1' + (code - SDL_SCANCODE_1);
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return kVkF1 + (code - SDL_SCANCODE_F1);
  if (code >= SDL_SCANCODE_F13 && code <= SDL_SCANCODE_F24) {
    return kVkF12 + 1 + (code - SDL_SCANCODE_F13);
  }
  const bool num_lock = mod & KMOD_NUM;
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) {
    constexpr uint8_t kCursor[] = {kVkEnd,   kVkDown, kVkNext, kVkLeft, 0x0C,
                                   kVkRight, kVkHome, kVkUp,   kVkPrior};
    const int i = code - SDL_SCANCODE_KP_1;
    return num_lock ? kVkNumpad0 + 1 + i : kCursor[i];
  }
  switch (code) {
    case SDL_SCANCODE_0:
      return '0';
    case SDL_SCANCODE_RETURN:
      return kVkReturn;
    case SDL_SCANCODE_KP_ENTER:
      return kVkReturn;
    case SDL_SCANCODE_ESCAPE:
      return kVkEscape;
    case SDL_SCANCODE_BACKSPACE:
      return kVkBack;
    case SDL_SCANCODE_TAB:
      return kVkTab;
    case SDL_SCANCODE_SPACE:
      return kVkSpace;
    case SDL_SCANCODE_MINUS:
      return kVkOemMinus;
    case SDL_SCANCODE_EQUALS:
      return kVkOemPlus;
    case SDL_SCANCODE_LEFTBRACKET:
      return kVkOem4;
    case SDL_SCANCODE_RIGHTBRACKET:
      return kVkOem6;
    case SDL_SCANCODE_BACKSLASH:
      return kVkOem5;
    case SDL_SCANCODE_NONUSHASH:
      return kVkOem5;
    case SDL_SCANCODE_SEMICOLON:
      return kVkOem1;
    case SDL_SCANCODE_APOSTROPHE:
      return kVkOem7;
    case SDL_SCANCODE_GRAVE:
      return kVkOem3;
    case SDL_SCANCODE_COMMA:
      return kVkOemComma;
    case SDL_SCANCODE_PERIOD:
      return kVkOemPeriod;
    case SDL_SCANCODE_SLASH:
      return kVkOem2;
    case SDL_SCANCODE_NONUSBACKSLASH:
      return kVkOem102;
    case SDL_SCANCODE_INTERNATIONAL1:
      return kVkAbntC1;
    case SDL_SCANCODE_KP_COMMA:
      return kVkAbntC2;
    case SDL_SCANCODE_CAPSLOCK:
      return kVkCapital;
    case SDL_SCANCODE_PRINTSCREEN:
      return kVkSnapshot;
    case SDL_SCANCODE_SCROLLLOCK:
      return kVkScroll;
    // Ctrl+Break reaches programs as the cancel key.
    case SDL_SCANCODE_PAUSE:
      return (mod & KMOD_CTRL) ? kVkCancel : kVkPause;
    case SDL_SCANCODE_INSERT:
      return kVkInsert;
    case SDL_SCANCODE_HOME:
      return kVkHome;
    case SDL_SCANCODE_PAGEUP:
      return kVkPrior;
    case SDL_SCANCODE_DELETE:
      return kVkDelete;
    case SDL_SCANCODE_END:
      return kVkEnd;
    case SDL_SCANCODE_PAGEDOWN:
      return kVkNext;
    case SDL_SCANCODE_RIGHT:
      return kVkRight;
    case SDL_SCANCODE_LEFT:
      return kVkLeft;
    case SDL_SCANCODE_DOWN:
      return kVkDown;
    case SDL_SCANCODE_UP:
      return kVkUp;
    case SDL_SCANCODE_NUMLOCKCLEAR:
      return kVkNumLock;
    case SDL_SCANCODE_KP_DIVIDE:
      return kVkDivide;
    case SDL_SCANCODE_KP_MULTIPLY:
      return kVkMultiply;
    case SDL_SCANCODE_KP_MINUS:
      return kVkSubtract;
    case SDL_SCANCODE_KP_PLUS:
      return kVkAdd;
    case SDL_SCANCODE_KP_0:
      return num_lock ? kVkNumpad0 : kVkInsert;
    case SDL_SCANCODE_KP_PERIOD:
      return num_lock ? kVkDecimal : kVkDelete;
    case SDL_SCANCODE_APPLICATION:
      return kVkApps;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
      return kVkControl;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
      return kVkShift;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
      return kVkMenu;
    case SDL_SCANCODE_LGUI:
      return kVkLeftWindows;
    case SDL_SCANCODE_RGUI:
      return kVkRightWindows;
    default:
      return 0;
  }
}

SDL_Color ToSdl(Colour c) {
  return SDL_Color{static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c),
                   255};
}

// Copies an RGB888 surface into the picture, as far as both reach.
void CopyRgb888(SDL_Surface* rgb, Picture& to) {
  SDL_LockSurface(rgb);
  const int w = std::min(rgb->w, to.width());
  const int h = std::min(rgb->h, to.height());
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb->pixels) +
                                                      static_cast<ptrdiff_t>(y) * rgb->pitch);
    for (int x = 0; x < w; ++x) to.Set(x, y, row[x] & 0xFFFFFF);
  }
  SDL_UnlockSurface(rgb);
}

// An SDL view of a picture's pixels (0x00RRGGBB is SDL's RGB888).
SDL_Surface* Wrap(Picture& p) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.pixels().data(), p.width(), p.height(), 32,
                                                      p.width() * 4, SDL_PIXELFORMAT_RGB888);
  if (s) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  return s;
}

struct SdlFont {
  TTF_Font* ttf = nullptr;
  FontMetrics metrics;
  std::map<uint64_t, Picture> cells;  // (character, text, back) to its drawn cell
};

struct SdlWindow {
  SDL_Window* window = nullptr;
  Picture picture;
};

int Advance(TTF_Font* font) {
  int minx, maxx, miny, maxy, advance = 0;
  TTF_GlyphMetrics32(font, 'x', &minx, &maxx, &miny, &maxy, &advance);
  return advance;
}

// Opens the font file scaled so that its cell is height pixels high and
// (when width is not 0) width pixels wide: a request in pixels, as the
// console makes it, met by choosing the vertical and horizontal resolution.
TTF_Font* OpenFitted(const std::string& file, int height, int width) {
  TTF_Font* font = TTF_OpenFontDPI(file.c_str(), height, 72, 72);
  if (!font) return nullptr;
  const int natural = std::max(1, TTF_FontHeight(font));
  auto height_at = [&](unsigned v) {
    TTF_SetFontSizeDPI(font, height, 72, v);
    return TTF_FontHeight(font);
  };
  unsigned vdpi = std::max(1u, static_cast<unsigned>(72.0 * height / natural + 0.5));
  for (int i = 0; i < 64 && vdpi > 1 && height_at(vdpi) > height; ++i) --vdpi;
  for (int i = 0; i < 64 && height_at(vdpi + 1) <= height; ++i) ++vdpi;
  unsigned hdpi = vdpi;
  if (width > 0) {
    auto advance_at = [&](unsigned h) {
      TTF_SetFontSizeDPI(font, height, h, vdpi);
      return Advance(font);
    };
    const int at_vdpi = std::max(1, advance_at(vdpi));
    hdpi = std::max(1u, static_cast<unsigned>(static_cast<double>(vdpi) * width / at_vdpi + 0.5));
    for (int i = 0; i < 64 && hdpi > 1 && advance_at(hdpi) > width; ++i) --hdpi;
    for (int i = 0; i < 64 && advance_at(hdpi + 1) <= width; ++i) ++hdpi;
  }
  TTF_SetFontSizeDPI(font, height, hdpi, vdpi);
  return font;
}

FontMetrics MetricsOf(TTF_Font* font) {
  FontMetrics m;
  m.height = TTF_FontHeight(font);
  m.ascent = TTF_FontAscent(font);
  m.external_leading = std::max(0, TTF_FontLineSkip(font) - m.height);
  m.average_width = std::max(1, Advance(font));
  return m;
}

// The X server went away (it ended, or its connection broke). Nothing that
// needs the window system can run any more, the exit hooks included (they
// would reach it again from inside this handler), and the handler must not
// return: the program ends as a quit message ends it, exit code 255, with
// what it had written flushed (the record device's file is whole after
// every block).
int DisplayLost(Display*) {
  std::fputs("the display went away: ending\n", stderr);
  std::fflush(nullptr);
  _exit(255);
}

class SdlBackend final : public VideoBackend {
 public:
  bool Start(std::string& error) {
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The console is a picture of text cells copied to the window: it needs
    // no OpenGL surface, which on a machine without a GPU driver (software
    // GL, most virtual machines) costs a tenth of a second at start, most of
    // a run's CPU and about 100 MB. SDL_FRAMEBUFFER_ACCELERATION in the
    // environment still chooses otherwise.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = SDL_GetError();
      return false;
    }
    video_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) {
      error = "no display reachable";
      return false;
    }
    x11_ = !std::strcmp(driver, "x11");
    if (x11_) XSetIOErrorHandler(DisplayLost);
    if (TTF_Init() != 0) {
      error = TTF_GetError();
      return false;
    }
    ttf_ = true;
    wake_event_ = SDL_RegisterEvents(1);
    SDL_StartTextInput();
    OpenSystemFont();
    return true;
  }

  ~SdlBackend() override { Shutdown(); }

  VideoKind kind() const override { return VideoKind::kSdl; }

  bool OpenWindow(WindowId id, std::string_view cp1252_title, Size client) override {
    SDL_Window* w =
        SDL_CreateWindow(Cp1252ToUtf8(cp1252_title).c_str(), SDL_WINDOWPOS_UNDEFINED,
                         SDL_WINDOWPOS_UNDEFINED, std::max(1, client.width),
                         std::max(1, client.height), SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!w) {
      std::fprintf(stderr, "cannot create the window: %s\n", SDL_GetError());
      return false;
    }
    windows_[id] = SdlWindow{w, Picture(client.width, client.height)};
    return true;
  }

  void CloseWindow(WindowId id) override {
    const auto it = windows_.find(id);
    if (it == windows_.end()) return;
    SDL_DestroyWindow(it->second.window);
    windows_.erase(it);
  }

  void ShowWindow(WindowId id, ShowMode mode, const SizeLimits& limits) override {
    SdlWindow* w = Find(id);
    if (!w) return;
    SDL_SetWindowMinimumSize(w->window, std::max(1, limits.min_track.width),
                             std::max(1, limits.min_track.height));
    SDL_SetWindowMaximumSize(w->window, std::max(1, limits.max_track.width),
                             std::max(1, limits.max_track.height));
    SDL_ShowWindow(w->window);
    if (mode == ShowMode::kMaximized) SDL_MaximizeWindow(w->window);
    SDL_RaiseWindow(w->window);
    TakeSize(id);
  }

  void SetTitle(WindowId id, std::string_view cp1252_title) override {
    if (SdlWindow* w = Find(id)) SDL_SetWindowTitle(w->window, Cp1252ToUtf8(cp1252_title).c_str());
  }

  Rect OuterRect(WindowId id) override {
    SdlWindow* w = Find(id);
    if (!w) return Rect{};
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(w->window, &x, &y);
    SDL_GetWindowSize(w->window, &width, &height);
    return Rect{x, y, x + width, y + height};
  }

  WindowId FocusWindow() override {
    SDL_Window* focus = SDL_GetKeyboardFocus();
    for (const auto& [id, w] : windows_) {
      if (w.window == focus) return id;
    }
    return 0;
  }

  Picture* PictureOf(WindowId id) override {
    SdlWindow* w = Find(id);
    return w ? &w->picture : nullptr;
  }

  void Present(WindowId id, const Rect& area) override {
    SdlWindow* w = Find(id);
    if (!w) return;
    SDL_Surface* screen = SDL_GetWindowSurface(w->window);
    if (!screen) return;
    const Rect r =
        Intersection(Intersection(area, w->picture.Bounds()), Rect{0, 0, screen->w, screen->h});
    if (r.Empty()) return;
    // The part shown, with the caret inverted over it.
    Picture part(r.Width(), r.Height());
    part.Paste(w->picture, Point{-r.left, -r.top}, part.Bounds());
    if (const auto caret = CurrentCaret(); caret && caret->visible && caret->window == id) {
      part.Invert(Rect{caret->rect.left - r.left, caret->rect.top - r.top,
                       caret->rect.right - r.left, caret->rect.bottom - r.top});
    }
    SDL_Surface* source = Wrap(part);
    if (!source) return;
    SDL_Rect to{r.left, r.top, r.Width(), r.Height()};
    SDL_BlitSurface(source, nullptr, screen, &to);
    SDL_FreeSurface(source);
    SDL_Rect shown{r.left, r.top, r.Width(), r.Height()};
    SDL_UpdateWindowSurfaceRects(w->window, &shown, 1);
  }

  std::optional<Picture> Snapshot(WindowId id) override {
    SdlWindow* w = Find(id);
    if (!w) return std::nullopt;
    SDL_Surface* screen = SDL_GetWindowSurface(w->window);
    if (!screen) return std::nullopt;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(screen, SDL_PIXELFORMAT_RGB888, 0);
    if (!rgb) return std::nullopt;
    Picture p(rgb->w, rgb->h);
    CopyRgb888(rgb, p);
    SDL_FreeSurface(rgb);
    return p;
  }

  SystemMetrics Metrics() override {
    SDL_DisplayMode mode{};
    SDL_GetDesktopDisplayMode(0, &mode);
    return SystemMetrics{kFrame, kCaption, Size{mode.w, mode.h}};
  }

  Rect WorkArea() override {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) {
      const Size screen = Metrics().screen;
      return Rect{0, 0, screen.width, screen.height};
    }
    return Rect{r.x, r.y, r.x + r.w, r.y + r.h};
  }

  std::optional<int> OpenFont(const FontRequest& request) override {
    const std::optional<std::string> file = FindFontFile(request.face);
    if (!file) return std::nullopt;
    int height = request.height > 0 ? request.height : (request.height < 0 ? -request.height : 0);
    if (height == 0) height = kSystemFontHeight;
    TTF_Font* ttf = OpenFitted(*file, height, std::max(0, request.width));
    if (!ttf) return std::nullopt;
    if (request.weight >= 600) TTF_SetFontStyle(ttf, TTF_STYLE_BOLD);
    const int id = next_font_++;
    fonts_[id] = SdlFont{ttf, MetricsOf(ttf), {}};
    return id;
  }

  void CloseFont(int font) override {
    const auto it = fonts_.find(font);
    if (it == fonts_.end() || font == 0) return;
    if (it->second.ttf) TTF_CloseFont(it->second.ttf);
    fonts_.erase(it);
  }

  FontMetrics MeasureFont(int font) override { return FontOf(font).metrics; }

  // Every character is drawn from its own cell, clipped to the cell, so
  // that glyphs of no width (soft hyphen), missing glyphs (0x7F) and glyphs
  // wider than the advance never move or break the grid.
  void DrawText(Picture& picture, int font, Point at, std::string_view cp1252, Colour text,
                Colour back) override {
    SdlFont& f = FontOf(font);
    for (size_t i = 0; i < cp1252.size(); ++i) {
      const Picture& cell = Cell(f, static_cast<uint8_t>(cp1252[i]), text, back);
      picture.Paste(cell, Point{at.x + static_cast<int>(i) * f.metrics.average_width, at.y},
                    picture.Bounds());
    }
  }

  void SetClipboardText(const std::optional<std::string>& cp1252) override {
    const std::string utf8 = Cp1252ToUtf8(cp1252.value_or(""));
    if (HandToClipboardOwner(utf8)) return;
    // SDL's own clipboard serves the text only while this program runs.
    SDL_SetClipboardText(utf8.c_str());
  }

  std::optional<std::string> ClipboardText() override {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    std::string cp1252 = Utf8ToCp1252(text ? text : "");
    SDL_free(text);
    return cp1252;
  }

  void Beep() override {
    for (const auto& [id, w] : windows_) {
      SDL_SysWMinfo info;
      SDL_VERSION(&info.version);
      if (x11_ && SDL_GetWindowWMInfo(w.window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XBell(info.info.x11.display, 0);
        XFlush(info.info.x11.display);
        return;
      }
    }
    if (isatty(2)) {
      std::fputc('\a', stderr);
      std::fflush(stderr);
    }
  }

  void Mirror(std::string_view) override {}

  // SDL's simple box, modal over the window with the focus; it blocks until
  // the user dismisses it. It fails (-1) when it cannot be shown (on X11
  // without the server's core fonts, among others).
  bool ShowMessageBox(std::string_view cp1252_title, std::string_view cp1252_text) override {
    if (!video_) return false;
    SDL_Window* parent = nullptr;
    if (SdlWindow* w = Find(FocusWindow())) parent = w->window;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, Cp1252ToUtf8(cp1252_title).c_str(),
                                    Cp1252ToUtf8(cp1252_text).c_str(), parent) == 0;
  }

  void Shutdown() override {
    for (auto& [id, f] : fonts_) {
      if (f.ttf) TTF_CloseFont(f.ttf);
    }
    fonts_.clear();
    for (auto& [id, w] : windows_) SDL_DestroyWindow(w.window);
    windows_.clear();
    if (ttf_) TTF_Quit();
    ttf_ = false;
    // Only video: the sound code may still use SDL's audio.
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    video_ = false;
  }

  // ---- Input

  void Wake() override {
    SDL_Event e{};
    e.type = wake_event_;
    SDL_PushEvent(&e);
  }

  bool WaitForInput(std::optional<int64_t> until_ms) override {
    if (!video_) return false;
    const int64_t wait = until_ms ? std::max<int64_t>(0, *until_ms - ClockMs()) : -1;
    SDL_Event e;
    int got = 0;
    if (wait == 0) {
      got = SDL_PollEvent(&e);
    } else if (wait < 0) {
      got = SDL_WaitEvent(&e);
    } else {
      got = SDL_WaitEventTimeout(&e, static_cast<int>(std::min<int64_t>(wait, 1 << 30)));
    }
    if (got) {
      Handle(e);
      while (SDL_PollEvent(&e)) Handle(e);
    }
    return true;
  }

 private:
  SdlWindow* Find(WindowId id) {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
  }

  WindowId IdOf(Uint32 sdl_id) {
    SDL_Window* window = SDL_GetWindowFromID(sdl_id);
    for (const auto& [id, w] : windows_) {
      if (w.window == window) return id;
    }
    return 0;
  }

  void OpenSystemFont() {
    SdlFont system;
    system.metrics = FontMetrics{kSystemFontHeight, kSystemFontHeight - 3, 0, 8, 0};
    if (const std::optional<std::string> file = FindFontFile("")) {
      system.ttf = OpenFitted(*file, kSystemFontHeight, 0);
      if (system.ttf) system.metrics = MetricsOf(system.ttf);
    }
    if (!system.ttf) std::fprintf(stderr, "no font found: text cannot be shown\n");
    fonts_[0] = std::move(system);
  }

  SdlFont& FontOf(int font) {
    const auto it = fonts_.find(font);
    return it == fonts_.end() ? fonts_[0] : it->second;
  }

  const Picture& Cell(SdlFont& f, uint8_t c, Colour text, Colour back) {
    const uint64_t key = (uint64_t{text} << 32) | (uint64_t{back} << 8) | c;
    if (const auto it = f.cells.find(key); it != f.cells.end()) return it->second;
    if (f.cells.size() >= kGlyphCacheLimit) f.cells.clear();
    Picture cell(f.metrics.average_width, f.metrics.height, back);
    const char32_t cp = Cp1252ToCodePoint(c);
    const bool printable = cp > 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0);
    if (f.ttf && printable && TTF_GlyphIsProvided32(f.ttf, cp)) {
      if (SDL_Surface* glyph = TTF_RenderGlyph32_Shaded(f.ttf, cp, ToSdl(text), ToSdl(back))) {
        if (SDL_Surface* rgb = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_RGB888, 0)) {
          CopyRgb888(rgb, cell);
          SDL_FreeSurface(rgb);
        }
        SDL_FreeSurface(glyph);
      }
    }
    return f.cells.emplace(key, std::move(cell)).first->second;
  }

  // The window's client size now; a new size gets a new picture to paint.
  void TakeSize(WindowId id) {
    SdlWindow* w = Find(id);
    if (!w) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(w->window, &width, &height);
    if (width == w->picture.width() && height == w->picture.height()) return;
    w->picture = Picture(width, height);
    NotifyClientResized(id);
  }

  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        PostQuit(0);
        return;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(e.window);
        return;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        HandleKey(e.key);
        return;
      case SDL_TEXTINPUT:
        HandleText(e.text);
        return;
      case SDL_MOUSEMOTION:
        PostMouse(IdOf(e.motion.windowID), kMouseMoveMessage, e.motion.x, e.motion.y,
                  e.motion.state);
        return;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_RIGHT) {
          PostMouse(IdOf(e.button.windowID),
                    e.type == SDL_MOUSEBUTTONDOWN ? kRButtonDownMessage : kRButtonUpMessage,
                    e.button.x, e.button.y, SDL_GetMouseState(nullptr, nullptr));
        }
        return;
      default:
        return;
    }
  }

  void HandleWindowEvent(const SDL_WindowEvent& e) {
    const WindowId id = IdOf(e.windowID);
    if (!id) return;
    switch (e.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        Post(id, kSetFocusMessage);
        return;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        Post(id, kKillFocusMessage);
        return;
      case SDL_WINDOWEVENT_CLOSE:
        if (CloseItemEnabled(id)) Post(id, kCloseMessage);
        return;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        TakeSize(id);
        return;
      case SDL_WINDOWEVENT_EXPOSED:
        if (SdlWindow* w = Find(id)) Present(id, w->picture.Bounds());
        return;
      default:
        return;
    }
  }

  static uint8_t Held(uint16_t mod, bool altgr) {
    uint8_t held = 0;
    if (mod & KMOD_SHIFT) held |= kShiftHeld;
    if (mod & KMOD_CTRL) held |= kCtrlHeld;
    if ((mod & KMOD_LALT) || ((mod & KMOD_RALT) && !altgr)) held |= kAltHeld;
    return held;
  }

  void HandleKey(const SDL_KeyboardEvent& e) {
    const WindowId id = IdOf(e.windowID);
    const bool down = e.type == SDL_KEYDOWN;
    const uint8_t vk = VirtualKey(e.keysym.scancode, e.keysym.mod);
    // The text the layout gives this key down comes right after it, with
    // the same time stamp.
    std::string text;
    SDL_Event t;
    if (down && SDL_PeepEvents(&t, 1, SDL_PEEKEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1 &&
        t.text.timestamp == e.timestamp) {
      SDL_PeepEvents(&t, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
      text = Utf8ToCp1252(t.text.text);
    }
    if (!id) return;
    if (!vk) {
      // A key without a known scancode (as tools send): its text still counts.
      if (!text.empty()) PostText(id, text);
      return;
    }
    // AltGr (reported as the right Alt, or as Mode) with text is a shift
    // level of the layout, not Alt.
    const bool altgr = (e.keysym.mod & KMOD_MODE) ||
                       ((e.keysym.mod & KMOD_RALT) && !(e.keysym.mod & KMOD_LALT) && !text.empty());
    const uint8_t held = Held(e.keysym.mod, altgr);
    std::optional<uint8_t> first;
    if (!text.empty()) first = static_cast<uint8_t>(text[0]);
    const Message key = KeyMessage(id, vk, down, held, first, e.repeat != 0);
    Post(key);
    // Further characters of the same text (an input method's) follow it.
    if (first && TypedCharacterOf(key) == first) {
      for (size_t i = 1; i < text.size(); ++i) PostCharacter(id, text[i], held);
    }
  }

  // Text without a key down: typed by an input method or sent by a tool.
  void HandleText(const SDL_TextInputEvent& e) {
    const WindowId id = IdOf(e.windowID);
    if (id) PostText(id, Utf8ToCp1252(e.text));
  }

  // Characters by themselves; none while Alt or Ctrl is held.
  static void PostText(WindowId id, const std::string& cp1252) {
    const uint16_t mod = SDL_GetModState();
    if (mod & (KMOD_LALT | KMOD_CTRL)) return;
    for (const char c : cp1252) PostCharacter(id, c, Held(mod, true));
  }

  static void PostCharacter(WindowId id, char c, uint8_t held) {
    Post(CharacterMessage(id, static_cast<uint8_t>(c), held));
  }

  void PostMouse(WindowId id, uint32_t message, int x, int y, Uint32 buttons) {
    const SdlWindow* w = Find(id);
    if (!w) return;
    // While a button is held SDL follows the pointer beyond the window; the
    // window hears of it at its nearest edge, as a position in the client
    // area, which the messages carry as unsigned 16-bit numbers.
    x = std::clamp(x, 0, std::max(0, w->picture.width() - 1));
    y = std::clamp(y, 0, std::max(0, w->picture.height() - 1));
    Message m;
    m.window = id;
    m.id = message;
    // Button flags in the desktop convention: 1 left, 2 right, 16 middle.
    m.wparam = ((buttons & SDL_BUTTON_LMASK) ? 1 : 0) | ((buttons & SDL_BUTTON_RMASK) ? 2 : 0) |
               ((buttons & SDL_BUTTON_MMASK) ? 16 : 0);
    m.lparam = WithHeldKeys(PackPoint(x, y), Held(SDL_GetModState(), false));
    Post(m);
  }

  std::map<WindowId, SdlWindow> windows_;
  std::map<int, SdlFont> fonts_;
  int next_font_ = 1;
  Uint32 wake_event_ = 0;
  bool video_ = false;
  bool ttf_ = false;
  bool x11_ = false;
};

}  // namespace

std::unique_ptr<VideoBackend> MakeSdlBackend(std::string& error) {
  auto backend = std::make_unique<SdlBackend>();
  if (!backend->Start(error)) return nullptr;
  return backend;
}

}  // namespace zb::platform
