// The headless backend: windows are pictures in memory, keys come from a
// script and then from standard input, and the clock is virtual, so that a
// run is repeated exactly and waits take no time.
#include "platform/window/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>

#include "base/text.h"
#include "base/text_stream.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/window/key_script.h"
#include "platform/window/keys.h"
#include "platform/window/standard_input.h"
#include "platform/window/video_backend.h"

namespace zb::platform {
namespace {

constexpr Size kScreen{1280, 800};
constexpr Rect kWorkArea{0, 0, 1280, 770};
constexpr Size kFrame{4, 4};
constexpr int kCaption = 20;
constexpr FontMetrics kSystemFont{16, 13, 0, 8, 0};

struct HeadlessWindow {
  Picture picture;
  Rect outer;
  std::string title;
};

// Bytes without a glyph in the code page's fonts: they show as blanks.
bool HasGlyph(uint8_t c) {
  switch (c) {
    case 0x20:
    case 0x7F:
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D:
    case 0xA0:
    case 0xAD:
      return false;
    default:
      return c > 0x20;
  }
}

class HeadlessBackend;
HeadlessBackend* g_headless = nullptr;
// Where the console's text is mirrored; tools switch it before the backend starts.
std::FILE* g_mirror_stream = stdout;

class HeadlessBackend final : public VideoBackend {
 public:
  HeadlessBackend() : mirror_(g_mirror_stream) {
    UseVirtualClock();
    read_stdin_ = stdin_.GivesKeys();
    if (const char* file = std::getenv("ZELBAR_CLIPBOARD"); file && *file) clipboard_file_ = file;
  }

  ~HeadlessBackend() override {
    if (g_headless == this) g_headless = nullptr;
  }

  std::string AddScript(std::string_view utf8) {
    KeyScript script = ParseKeyScript(utf8);
    if (!script.error.empty()) return script.error;
    for (const ScriptItem& item : script.items) {
      const auto at = std::upper_bound(
          items_.begin(), items_.end(), item,
          [](const ScriptItem& a, const ScriptItem& b) { return a.time_ms < b.time_ms; });
      items_.insert(at, item);
    }
    // New input revives a source that had answered that nothing could come.
    if (!script.items.empty()) SetInputSource(this);
    return {};
  }

  void set_read_stdin(bool on) { read_stdin_ = on && stdin_.GivesKeys(); }
  void set_mirror(bool on) { mirror_on_ = on; }
  void set_mirror_stream(std::FILE* stream) { mirror_ = TerminalWriter(stream); }
  void set_refuse_fonts(bool on) { refuse_fonts_ = on; }
  int beeps() const { return beeps_; }

  VideoKind kind() const override { return VideoKind::kHeadless; }

  bool OpenWindow(WindowId id, std::string_view cp1252_title, Size client) override {
    HeadlessWindow w;
    w.picture = Picture(client.width, client.height);
    w.outer = Rect{kWorkArea.left, kWorkArea.top, kWorkArea.left + client.width + 2 * kFrame.width,
                   kWorkArea.top + client.height + 2 * kFrame.height + kCaption};
    w.title = std::string(cp1252_title);
    windows_[id] = std::move(w);
    return true;
  }

  void CloseWindow(WindowId id) override {
    windows_.erase(id);
    if (focus_ == id) focus_ = 0;
  }

  void ShowWindow(WindowId id, ShowMode mode, const SizeLimits& limits) override {
    const auto it = windows_.find(id);
    if (it == windows_.end()) return;
    if (mode == ShowMode::kMaximized) {
      const Size size{std::min(limits.max_size.width, limits.max_track.width),
                      std::min(limits.max_size.height, limits.max_track.height)};
      it->second.outer =
          Rect{limits.max_position.x, limits.max_position.y, limits.max_position.x + size.width,
               limits.max_position.y + size.height};
      it->second.picture = Picture(std::max(0, size.width - 2 * kFrame.width),
                                   std::max(0, size.height - 2 * kFrame.height - kCaption));
      NotifyClientResized(id);
    }
    if (focus_ != id) {
      const WindowId old = focus_;
      focus_ = id;
      if (old) SendMessage(old, kKillFocusMessage);
      SendMessage(id, kSetFocusMessage);
    }
  }

  void SetTitle(WindowId id, std::string_view cp1252_title) override {
    if (const auto it = windows_.find(id); it != windows_.end()) {
      it->second.title = std::string(cp1252_title);
    }
  }

  Rect OuterRect(WindowId id) override {
    const auto it = windows_.find(id);
    return it == windows_.end() ? Rect{} : it->second.outer;
  }

  WindowId FocusWindow() override { return focus_; }

  Picture* PictureOf(WindowId id) override {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second.picture;
  }

  void Present(WindowId, const Rect&) override {}

  std::optional<Picture> Snapshot(WindowId id) override {
    const Picture* p = PictureOf(id);
    if (!p) return std::nullopt;
    return *p;
  }

  SystemMetrics Metrics() override { return SystemMetrics{kFrame, kCaption, kScreen}; }
  Rect WorkArea() override { return kWorkArea; }

  // Any face will do: the metrics follow the request, as a scalable font's
  // would.
  std::optional<int> OpenFont(const FontRequest& request) override {
    if (refuse_fonts_) return std::nullopt;
    FontMetrics m;
    m.height = request.height > 0 ? request.height : (request.height < 0 ? -request.height : 16);
    m.average_width = request.width > 0 ? request.width : std::max(1, m.height / 2);
    m.ascent = m.height - m.height / 5;
    const int id = next_font_++;
    fonts_[id] = m;
    return id;
  }

  void CloseFont(int font) override { fonts_.erase(font); }

  FontMetrics MeasureFont(int font) override {
    const auto it = fonts_.find(font);
    return it == fonts_.end() ? kSystemFont : it->second;
  }

  // Each character fills its cell with the background; a character with a
  // glyph puts a block of the text colour between the cap line and the
  // baseline, so that a picture shows where text is and in which colours.
  void DrawText(Picture& picture, int font, Point at, std::string_view cp1252, Colour text,
                Colour back) override {
    const FontMetrics m = MeasureFont(font);
    const int inset = std::max(1, m.average_width / 8);
    for (size_t i = 0; i < cp1252.size(); ++i) {
      const int x = at.x + static_cast<int>(i) * m.average_width;
      picture.Fill(Rect{x, at.y, x + m.average_width, at.y + m.height}, back);
      if (HasGlyph(static_cast<uint8_t>(cp1252[i]))) {
        picture.Fill(
            Rect{x + inset, at.y + m.height / 5, x + m.average_width - inset, at.y + m.ascent},
            text);
      }
    }
  }

  void SetClipboardText(const std::optional<std::string>& cp1252) override {
    clipboard_ = cp1252;
    if (clipboard_file_.empty()) return;
    // Put in place whole or not at all; a FIFO or a device is refused.
    const std::string why =
        platform::WriteFileWhole(clipboard_file_, Cp1252ToUtf8(cp1252.value_or("")));
    if (!why.empty()) std::fprintf(stderr, "ZELBAR_CLIPBOARD: cannot write %s\n", why.c_str());
  }

  std::optional<std::string> ClipboardText() override { return clipboard_; }

  void Beep() override { ++beeps_; }

  void Mirror(std::string_view cp1252) override {
    if (mirror_on_) mirror_.Write(cp1252);
  }

  // Nobody could dismiss a box: the message goes to standard error.
  bool ShowMessageBox(std::string_view, std::string_view) override { return false; }

  void Shutdown() override {}

  // ---- Input

  void Wake() override { stdin_.Wake(); }

  // A poll (until_ms not after now) delivers what is due; a wait first lets
  // the virtual clock run to the next scripted item, unless a scheduled
  // message comes before it.
  bool WaitForInput(std::optional<int64_t> until_ms) override {
    const bool poll_only = until_ms && *until_ms <= ClockMs();
    while (!items_.empty()) {
      const ScriptItem& next = items_.front();
      if (next.time_ms > ClockMs()) {
        if (until_ms && next.time_ms > *until_ms) return true;
        AdvanceVirtualClock(next.time_ms);
      }
      if (next.kind != ScriptItem::Kind::kQuit && !focus_) {
        // Keys wait for a window to go to; with nothing else that could
        // open one they are lost.
        if (until_ms) return true;
        items_.pop_front();
        continue;
      }
      const ScriptItem item = next;
      items_.pop_front();
      Deliver(item);
      if (items_.empty() || items_.front().time_ms > ClockMs()) return true;
    }
    if (!read_stdin_) return false;
    // Typed bytes stay unread until a window can take them.
    if (!focus_) return until_ms.has_value();
    if (until_ms && !poll_only) return true;  // the clock runs to the scheduled message
    return ReadStandardInput(poll_only);
  }

 private:
  void Deliver(const ScriptItem& item) {
    switch (item.kind) {
      case ScriptItem::Kind::kQuit:
        PostQuit(0);
        return;
      case ScriptItem::Kind::kClose:
        if (CloseItemEnabled(focus_)) Post(focus_, kCloseMessage);
        return;
      case ScriptItem::Kind::kMouse:
        DeliverMouse(item);
        return;
      case ScriptItem::Kind::kKey:
        break;
    }
    if (item.press != ScriptItem::Press::kDownAndUp) {
      // One key of a chord: pressed or released by itself, nothing else held.
      const bool down = item.press == ScriptItem::Press::kDown;
      Post(KeyMessage(focus_, item.vk, down, 0, down ? item.text : std::nullopt));
      return;
    }
    PostKeyStroke(focus_, item.vk, item.held_keys, item.text);
  }

  // The pointer in the client area; the message's first parameter holds the
  // buttons down as the desktop numbers them (2: the right button).
  void DeliverMouse(const ScriptItem& item) {
    if (item.mouse_message == kRButtonDownMessage) right_button_down_ = true;
    if (item.mouse_message == kRButtonUpMessage) right_button_down_ = false;
    const Point at = item.position.value_or(Point{});
    Message m;
    m.window = focus_;
    m.id = item.mouse_message;
    m.wparam = right_button_down_ ? 2 : 0;
    m.lparam = WithHeldKeys(PackPoint(at.x, at.y), 0);
    Post(m);
  }

  // Bytes typed on standard input, as UTF-8 characters; a line end is Enter.
  bool ReadStandardInput(bool poll_only) {
    switch (stdin_.Read(!poll_only, pending_utf8_)) {
      case StandardInput::Result::kNothing:
        return true;
      case StandardInput::Result::kEnded:
        read_stdin_ = false;
        return false;
      case StandardInput::Result::kBytes:
        break;
    }
    const std::string cp1252 = TakeCompleteCharacters();
    for (const char c : cp1252) {
      if (!focus_) break;
      if (c == '\r') continue;
      ScriptItem item;
      if (c == '\n') {
        item.vk = kVkReturn;
      } else if (c == '\b' || c == '\x7F') {
        item.vk = kVkBack;
      } else {
        item = CharacterItem(static_cast<uint8_t>(c));
      }
      Deliver(item);
    }
    return true;
  }

  // The complete UTF-8 characters read so far, in Windows-1252; an
  // unfinished sequence at the end waits for its rest.
  std::string TakeCompleteCharacters() {
    size_t end = pending_utf8_.size();
    for (size_t back = 1; back <= 3 && back <= pending_utf8_.size(); ++back) {
      const auto b = static_cast<unsigned char>(pending_utf8_[pending_utf8_.size() - back]);
      if ((b & 0xC0) == 0x80) continue;
      const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      if (need > back) end = pending_utf8_.size() - back;
      break;
    }
    const std::string cp1252 = Utf8ToCp1252(std::string_view(pending_utf8_).substr(0, end));
    pending_utf8_.erase(0, end);
    return cp1252;
  }

  // The first member, so that standard input is seen before anything of
  // ours takes a descriptor.
  StandardInput stdin_;
  std::map<WindowId, HeadlessWindow> windows_;
  WindowId focus_ = 0;
  std::map<int, FontMetrics> fonts_;
  int next_font_ = 1;
  std::optional<std::string> clipboard_;
  std::string clipboard_file_;
  int beeps_ = 0;
  TerminalWriter mirror_;
  bool mirror_on_ = true;
  bool refuse_fonts_ = false;
  std::deque<ScriptItem> items_;
  bool right_button_down_ = false;
  bool read_stdin_ = false;
  std::string pending_utf8_;
};

}  // namespace

std::unique_ptr<VideoBackend> MakeHeadlessBackend(std::string& error) {
  auto backend = std::make_unique<HeadlessBackend>();
  if (const char* keys = std::getenv("ZELBAR_KEYS")) {
    if (const std::string problem = backend->AddScript(keys); !problem.empty()) {
      error = "ZELBAR_KEYS: " + problem;
      return nullptr;
    }
  }
  g_headless = backend.get();
  return backend;
}

namespace headless {

std::string AddKeyScript(std::string_view utf8) {
  StartVideo(VideoKind::kHeadless);
  return g_headless ? g_headless->AddScript(utf8) : "the headless backend is not running";
}

void ReadKeysFromStandardInput(bool on) {
  StartVideo(VideoKind::kHeadless);
  if (g_headless) g_headless->set_read_stdin(on);
}

void MirrorToStandardOutput(bool on) {
  StartVideo(VideoKind::kHeadless);
  if (g_headless) g_headless->set_mirror(on);
}

void MirrorToStandardError() {
  g_mirror_stream = stderr;
  if (g_headless) g_headless->set_mirror_stream(stderr);
}

void RefuseFonts(bool on) {
  StartVideo(VideoKind::kHeadless);
  if (g_headless) g_headless->set_refuse_fonts(on);
}

int BeepCount() {
  return g_headless ? g_headless->beeps() : 0;
}

}  // namespace headless
}  // namespace zb::platform
