// The terminal backend: the console drawn as text in the terminal the
// program was started from (a text console with its screen reader and
// braille display, a terminal emulator, an SSH session), keys read from it
// in raw mode, the real clock and the real sound device. Each window is a
// grid of character cells, one pixel per cell: fonts measure 1 x 1, so the
// console's cell arithmetic lands on cells. The terminal's own modes are
// put back however the program ends: at its end, on a break, on a signal
// that ends it, and on a crash.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "base/text.h"
#include "platform/system/clock.h"
#include "platform/system/files.h"
#include "platform/window/clipboard_owner.h"
#include "platform/window/keys.h"
#include "platform/window/terminal_keys.h"
#include "platform/window/terminal_screen.h"
#include "platform/window/video_backend.h"

namespace zb::platform {
namespace {

constexpr Size kConsoleCells{80, 25};
constexpr FontMetrics kCellFont{1, 0, 0, 1, 0};
// How long the rest of an escape sequence may take to arrive before a lone
// Escape counts as the Escape key.
constexpr int64_t kEscapeWaitMs = 30;

// ---- The terminal's modes, where a signal handler can put them back.

struct SavedTerminal {
  int in = -1;
  int out = -1;
  termios modes{};
  volatile sig_atomic_t raw = 0;
  // The bytes that leave the terminal as the program found it (colours,
  // cursor, wrapping) with the cursor below the drawn text.
  std::array<char, 128> leave{};
  volatile sig_atomic_t leave_size = 0;
  int wake = -1;  // the write end of the backend's wake pipe
  // While the console is drawn, standard error goes into a pipe, so that
  // messages do not land in the middle of the screen; they are written
  // to the terminal's own standard error when the program lets it go.
  int errors = -1;       // the pipe's read end
  int real_errors = -1;  // the standard error the program started with
};
SavedTerminal g_terminal;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;

constexpr std::array<int, 9> kEndingSignals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGSEGV,
                                               SIGBUS, SIGFPE, SIGILL,  SIGABRT};
std::array<struct sigaction, kEndingSignals.size()> g_previous{};

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Only async-signal-safe calls: it runs in signal handlers too.
void RestoreTerminal() {
  if (g_terminal.raw) {
    g_terminal.raw = 0;
    WriteAll(g_terminal.out, g_terminal.leave.data(), static_cast<size_t>(g_terminal.leave_size));
    tcsetattr(g_terminal.in, TCSANOW, &g_terminal.modes);
  }
  if (g_terminal.real_errors >= 0) {
    // What was written meanwhile follows the console's text.
    char buffer[512];
    ssize_t n;
    while (g_terminal.errors >= 0 && (n = read(g_terminal.errors, buffer, sizeof buffer)) > 0) {
      WriteAll(g_terminal.real_errors, buffer, static_cast<size_t>(n));
    }
    dup2(g_terminal.real_errors, 2);
    g_terminal.real_errors = -1;
  }
}

// Standard error into a pipe of its own while it is the terminal too.
void HoldStandardError() {
  if (!isatty(2) || g_terminal.real_errors >= 0) return;
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
  // Bigger than the default, so that long messages still fit; a write
  // into a full pipe fails instead of stopping the program.
  fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
  const int real = fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (real < 0 || dup2(fds[1], 2) < 0) {
    if (real >= 0) close(real);
    close(fds[0]);
    close(fds[1]);
    return;
  }
  close(fds[1]);
  g_terminal.errors = fds[0];
  g_terminal.real_errors = real;
}

void OnEndingSignal(int signal_number) {
  RestoreTerminal();
  // The handler there was before (the default: the program ends, a crash
  // leaves its core) takes the signal again once this returns.
  for (size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (kEndingSignals[i] == signal_number) sigaction(signal_number, &g_previous[i], nullptr);
  }
  raise(signal_number);
}

void WakeFromSignal() {
  if (g_terminal.wake >= 0) {
    const char b = 1;
    [[maybe_unused]] const ssize_t n = write(g_terminal.wake, &b, 1);
  }
}

void OnResize(int) {
  g_resized = 1;
  WakeFromSignal();
}

void OnContinue(int) {
  g_continued = 1;
  WakeFromSignal();
}

void InstallHandler(int signal_number, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, previous);
}

// A message box's text in lines of at most width characters, broken at
// blanks where it can be.
std::vector<std::string> WrapText(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  width = std::max<size_t>(width, 1);
  size_t start = 0;
  while (start <= text.size()) {
    const size_t line_end = std::min(text.find('\n', start), text.size());
    std::string_view rest = text.substr(start, line_end - start);
    if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    do {
      size_t take = std::min(rest.size(), width);
      if (take < rest.size()) {
        const size_t blank = rest.substr(0, take + 1).find_last_of(' ');
        if (blank != std::string_view::npos && blank > 0) take = blank;
      }
      lines.emplace_back(rest.substr(0, take));
      rest.remove_prefix(take);
      if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    } while (!rest.empty());
    start = line_end + 1;
  }
  return lines;
}

std::string MoveTo(int x, int y) {
  return "\x1B[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
}

bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

struct TerminalWindow {
  Picture picture;
  CellGrid cells;
  std::string title;
};

class TerminalBackend final : public VideoBackend {
 public:
  bool Start(std::string& error) {
    if (!isatty(1)) {
      error = "standard output is not a terminal";
      return false;
    }
    // Keys come from the terminal even when standard input is a pipe.
    in_ = 0;
    if (!isatty(0)) {
      own_in_ = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
      if (own_in_ < 0) {
        error = std::string("the terminal cannot be opened for keys: ") + std::strerror(errno);
        return false;
      }
      in_ = own_in_;
    }
    termios modes{};
    if (tcgetattr(in_, &modes) != 0) {
      error = std::string("the terminal's modes cannot be read: ") + std::strerror(errno);
      return false;
    }
    if (pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) {
      error = "no pipe";
      return false;
    }
    g_terminal.in = in_;
    g_terminal.out = 1;
    g_terminal.modes = modes;
    g_terminal.wake = wake_[1];
    SetLeave(false);
    for (size_t i = 0; i < kEndingSignals.size(); ++i) {
      InstallHandler(kEndingSignals[i], OnEndingSignal, &g_previous[i]);
    }
    InstallHandler(SIGWINCH, OnResize, &previous_winch_);
    InstallHandler(SIGCONT, OnContinue, &previous_cont_);
    // Also when something ends the process without the exit hooks.
    std::atexit(RestoreTerminal);
    if (!EnterRawMode()) {
      error = std::string("the terminal cannot be put in raw mode: ") + std::strerror(errno);
      Shutdown();
      return false;
    }
    ReadSize();
    HoldStandardError();
    if (const char* file = std::getenv("ZELBAR_CLIPBOARD"); file && *file) clipboard_file_ = file;
    return true;
  }

  ~TerminalBackend() override {
    Shutdown();
    for (int& fd : wake_) {
      if (fd >= 0) close(fd);
      fd = -1;
    }
  }

  VideoKind kind() const override { return VideoKind::kTerminal; }

  bool OpenWindow(WindowId id, std::string_view cp1252_title, Size client) override {
    TerminalWindow w;
    w.picture = Picture(client.width, client.height);
    w.cells = CellGrid(client);
    w.title = std::string(cp1252_title);
    windows_[id] = std::move(w);
    return true;
  }

  void CloseWindow(WindowId id) override {
    windows_.erase(id);
    if (focus_ == id) focus_ = 0;
  }

  // The terminal shows one window, the one shown last; it is the active one.
  void ShowWindow(WindowId id, ShowMode, const SizeLimits&) override {
    if (!windows_.count(id)) return;
    if (focus_ != id) {
      const WindowId old = focus_;
      focus_ = id;
      screen_.Invalidate();
      if (old) SendMessage(old, kKillFocusMessage);
      SendMessage(id, kSetFocusMessage);
    }
    Render();
  }

  void SetTitle(WindowId id, std::string_view cp1252_title) override {
    if (const auto it = windows_.find(id); it != windows_.end()) {
      it->second.title = std::string(cp1252_title);
    }
  }

  Rect OuterRect(WindowId id) override {
    const TerminalWindow* w = Find(id);
    return w ? w->picture.Bounds() : Rect{};
  }

  WindowId FocusWindow() override { return focus_; }

  Picture* PictureOf(WindowId id) override {
    TerminalWindow* w = Find(id);
    return w ? &w->picture : nullptr;
  }

  void Present(WindowId id, const Rect&) override {
    if (id == focus_) Render();
  }

  std::optional<Picture> Snapshot(WindowId id) override {
    const TerminalWindow* w = Find(id);
    if (!w) return std::nullopt;
    return w->picture;
  }

  // The screen is the console's 80 x 25 cells, whatever the terminal's
  // size: a smaller terminal shows the part around the caret.
  SystemMetrics Metrics() override { return SystemMetrics{Size{}, 0, kConsoleCells}; }
  Rect WorkArea() override { return Rect{0, 0, kConsoleCells.width, kConsoleCells.height}; }

  // The terminal's own font serves every request: one cell per character.
  std::optional<int> OpenFont(const FontRequest&) override { return next_font_++; }
  void CloseFont(int) override {}
  FontMetrics MeasureFont(int) override { return kCellFont; }

  void DrawText(Picture& picture, int, Point at, std::string_view cp1252, Colour text,
                Colour back) override {
    TerminalWindow* w = ByPicture(picture);
    const TerminalCell look{' ', TerminalColour(text), TerminalColour(back)};
    picture.Fill(Rect{at.x, at.y, at.x + static_cast<int>(cp1252.size()), at.y + 1}, back);
    if (!w) return;
    for (size_t i = 0; i < cp1252.size(); ++i) {
      const int x = at.x + static_cast<int>(i);
      TerminalCell cell = look;
      cell.character = static_cast<uint8_t>(cp1252[i]);
      if (w->cells.At(x, at.y) == cell) continue;
      w->cells.Set(x, at.y, cell);
      // Where text changed last is where the terminal's cursor waits, so
      // that a screen reader following it reads the newest text.
      if (x >= 0 && x < w->cells.size().width && at.y >= 0 && at.y < w->cells.size().height) {
        written_ = Point{std::min(x + 1, w->cells.size().width - 1), at.y};
      }
    }
  }

  void Fill(Picture& picture, const Rect& rect, Colour colour) override {
    picture.Fill(rect, colour);
    const uint8_t c = TerminalColour(colour);
    if (TerminalWindow* w = ByPicture(picture)) w->cells.Fill(rect, TerminalCell{' ', c, c});
  }

  void CopyPixels(Picture& picture, const Rect& from, Point to) override {
    picture.Copy(from, to);
    if (TerminalWindow* w = ByPicture(picture)) w->cells.Copy(from, to);
  }

  void SetClipboardText(const std::optional<std::string>& cp1252) override {
    clipboard_ = cp1252;
    const std::string utf8 = Cp1252ToUtf8(cp1252.value_or(""));
    if (!clipboard_file_.empty()) {
      // Put in place whole or not at all; a FIFO or a device is refused.
      const std::string why = platform::WriteFileWhole(clipboard_file_, utf8);
      if (!why.empty()) std::fprintf(stderr, "ZELBAR_CLIPBOARD: cannot write %s\n", why.c_str());
      return;
    }
    // In a terminal on a desktop the desktop's clipboard gets it too.
    if (DisplayNamed()) HandToClipboardOwner(utf8);
  }

  std::optional<std::string> ClipboardText() override { return clipboard_; }

  void Beep() override {
    if (g_terminal.raw) WriteAll(1, "\a", 1);
  }

  void Mirror(std::string_view) override {}

  // A box drawn over the console, with the cursor at its text so that a
  // screen reader reads it, until Enter, Escape or the space bar; then the
  // console is drawn again.
  bool ShowMessageBox(std::string_view cp1252_title, std::string_view cp1252_text) override {
    if (!g_terminal.raw) return false;
    const int width = std::max(12, std::min(size_.width, kConsoleCells.width));
    const size_t inner = static_cast<size_t>(width - 4);
    std::vector<std::string> lines = WrapText(cp1252_text, inner);
    const int room = std::max(1, size_.height - 3);
    if (static_cast<int>(lines.size()) > room) lines.resize(static_cast<size_t>(room));
    const int height = static_cast<int>(lines.size()) + 3;
    const int top = std::max(0, (size_.height - height) / 2);
    const int left = std::max(0, (size_.width - width) / 2);
    std::string out = "\x1B[0;30;47m";
    std::string head = "+- " + std::string(cp1252_title.substr(0, inner - 2)) + " ";
    head += std::string(static_cast<size_t>(width) - head.size() - 1, '-') + "+";
    out += MoveTo(left, top) + Cp1252ToUtf8(head);
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string row = "| " + lines[i];
      row += std::string(static_cast<size_t>(width) - row.size() - 1, ' ') + "|";
      out += MoveTo(left, top + 1 + static_cast<int>(i)) + Cp1252ToUtf8(row);
    }
    const std::string ok = "[ OK ]";
    std::string foot = "+" + std::string(static_cast<size_t>(width - 2), '-') + "+";
    out += MoveTo(left, top + height - 2) + "|" + std::string(static_cast<size_t>(width - 2), ' ') +
           "|";
    out += MoveTo(left + (width - static_cast<int>(ok.size())) / 2, top + height - 2) + ok;
    out += MoveTo(left, top + height - 1) + foot;
    out += "\x1B[0m\a" + MoveTo(left + 2, top + 1) + "\x1B[?25h";
    WriteAll(1, out.data(), out.size());
    WaitForDismissal();
    screen_.Invalidate();
    Render();
    return true;
  }

  void Shutdown() override {
    if (ended_) return;
    ended_ = true;
    RestoreTerminal();
    for (size_t i = 0; i < kEndingSignals.size(); ++i) {
      sigaction(kEndingSignals[i], &g_previous[i], nullptr);
    }
    sigaction(SIGWINCH, &previous_winch_, nullptr);
    sigaction(SIGCONT, &previous_cont_, nullptr);
    g_terminal.wake = -1;
    if (own_in_ >= 0) close(own_in_);
    own_in_ = -1;
  }

  // ---- Input

  void Wake() override {
    if (wake_[1] >= 0) {
      const char b = 1;
      [[maybe_unused]] const ssize_t n = write(wake_[1], &b, 1);
    }
  }

  bool WaitForInput(std::optional<int64_t> until_ms) override {
    if (ended_) return false;
    TakeSignals();
    int64_t wait = until_ms ? std::max<int64_t>(0, *until_ms - ClockMs()) : -1;
    if (!pending_.empty()) {
      const int64_t left = std::max<int64_t>(0, pending_since_ + kEscapeWaitMs - ClockMs());
      wait = wait < 0 ? left : std::min(wait, left);
    }
    // Keys wait in the terminal until a window can take them.
    const bool keys = focus_ != 0 && input_open_;
    pollfd fds[2] = {{wake_[0], POLLIN, 0}, {in_, POLLIN, 0}};
    const int ready = poll(fds, keys ? 2 : 1, static_cast<int>(std::min<int64_t>(wait, 1 << 30)));
    if (ready > 0 && (fds[0].revents & POLLIN)) {
      char drain[64];
      while (read(wake_[0], drain, sizeof drain) > 0) {
      }
    }
    TakeSignals();
    if (keys && ready > 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) ReadKeys();
    if (!pending_.empty() && ClockMs() >= pending_since_ + kEscapeWaitMs) Deliver(false);
    // A terminal that is gone sends no more keys; timers and posts still come.
    return input_open_ || !focus_;
  }

 private:
  TerminalWindow* Find(WindowId id) {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
  }

  TerminalWindow* ByPicture(const Picture& picture) {
    for (auto& [id, w] : windows_) {
      if (&w.picture == &picture) return &w;
    }
    return nullptr;
  }

  bool EnterRawMode() {
    termios raw = g_terminal.modes;
    // Bytes as typed, none echoed, Ctrl+C and Ctrl+Z as keys, Enter as CR;
    // output as the terminal does it.
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT));
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // Keys typed before the program was ready stay in the queue.
    if (tcsetattr(in_, TCSANOW, &raw) != 0) return false;
    g_terminal.raw = 1;
    return true;
  }

  void ReadSize() {
    winsize ws{};
    if (ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
      size_ = Size{ws.ws_col, ws.ws_row};
    } else {
      size_ = kConsoleCells;
    }
  }

  // What the signal handlers noted: a new size, or a return from being
  // stopped (when the terminal's modes may have been changed meanwhile).
  void TakeSignals() {
    bool redraw = false;
    if (g_resized) {
      g_resized = 0;
      ReadSize();
      redraw = true;
    }
    if (g_continued) {
      g_continued = 0;
      if (!ended_) EnterRawMode();
      redraw = true;
    }
    if (redraw) {
      screen_.Invalidate();
      Render();
    }
  }

  // The bytes that end the program's use of the terminal: its colours, the
  // cursor shown, wrapping on, and the cursor at the start of the line
  // below the last text shown, where a shell's prompt follows it.
  void SetLeave(bool drawn, int last_text_row = 0) {
    std::string leave = "\x1B[0m\x1B[?25h\x1B[?7h";
    if (drawn) {
      leave += last_text_row + 1 < size_.height ? MoveTo(0, last_text_row + 1)
                                                : MoveTo(0, last_text_row) + "\r\n";
    }
    leave.resize(std::min(leave.size(), g_terminal.leave.size()));
    g_terminal.leave_size = 0;
    std::copy(leave.begin(), leave.end(), g_terminal.leave.begin());
    g_terminal.leave_size = static_cast<sig_atomic_t>(leave.size());
  }

  void Render() {
    if (ended_ || !g_terminal.raw) return;
    TerminalWindow* w = Find(focus_);
    if (!w) return;
    std::optional<Point> cursor;
    if (const auto caret = CurrentCaret(); caret && caret->visible && caret->window == focus_) {
      cursor = Point{caret->rect.left, caret->rect.top};
    }
    std::string out;
    // Lines are not wrapped while the program draws: a character in the
    // last column must not move the cursor to the next line.
    if (!drawn_) out += "\x1B[?7l";
    out += screen_.Update(w->cells, size_, written_, cursor);
    if (out.empty()) return;
    WriteAll(1, out.data(), out.size());
    drawn_ = true;
    SetLeave(true, LastTextRow(w->cells));
  }

  // The last terminal row that shows a character other than a blank, or
  // the cursor's row when that is lower.
  int LastTextRow(const CellGrid& cells) const {
    const Point view = screen_.view();
    const int columns = std::min(size_.width, cells.size().width);
    int last = std::min(written_.y - view.y, screen_.rows_used() - 1);
    for (int y = std::max(0, last + 1); y < screen_.rows_used(); ++y) {
      for (int x = 0; x < columns; ++x) {
        if (cells.At(view.x + x, view.y + y).character != ' ') {
          last = y;
          break;
        }
      }
    }
    return std::max(0, last);
  }

  void ReadKeys() {
    char buffer[512];
    const ssize_t n = read(in_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
      input_open_ = false;
      return;
    }
    if (pending_.empty()) pending_since_ = ClockMs();
    pending_.append(buffer, static_cast<size_t>(n));
    Deliver(true);
  }

  void Deliver(bool more_may_follow) {
    const DecodedKeys decoded = DecodeTerminalKeys(pending_, more_may_follow);
    pending_.erase(0, decoded.used);
    if (!pending_.empty()) pending_since_ = ClockMs();
    for (const TerminalKey& key : decoded.keys) {
      if (focus_) PostKeyStroke(focus_, key.vk, key.held_keys, key.text);
    }
  }

  // The message box's keys; the others are dropped while it is shown.
  void WaitForDismissal() {
    std::string bytes;
    while (input_open_) {
      pollfd fds[2] = {{in_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      const int timeout = bytes.empty() ? -1 : static_cast<int>(kEscapeWaitMs);
      const int ready = poll(fds, 2, timeout);
      if (ready < 0 && errno != EINTR) return;
      if (ready > 0 && (fds[1].revents & POLLIN)) {
        char drain[64];
        while (read(wake_[0], drain, sizeof drain) > 0) {
        }
      }
      bool more = true;
      if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
        char buffer[256];
        const ssize_t n = read(in_, buffer, sizeof buffer);
        if (n <= 0) {
          if (n < 0 && errno == EINTR) continue;
          input_open_ = false;
          return;
        }
        bytes.append(buffer, static_cast<size_t>(n));
      } else if (ready == 0) {
        more = false;
      }
      const DecodedKeys decoded = DecodeTerminalKeys(bytes, more);
      bytes.erase(0, decoded.used);
      for (const TerminalKey& key : decoded.keys) {
        if (key.vk == kVkReturn || key.vk == kVkEscape || key.vk == kVkSpace ||
            key.vk == kVkCancel) {
          return;
        }
      }
    }
  }

  std::map<WindowId, TerminalWindow> windows_;
  WindowId focus_ = 0;
  int next_font_ = 1;
  TerminalScreen screen_;
  Size size_ = kConsoleCells;
  Point written_;
  bool drawn_ = false;
  bool ended_ = false;
  int in_ = 0;
  int own_in_ = -1;
  bool input_open_ = true;
  std::string pending_;
  int64_t pending_since_ = 0;
  int wake_[2] = {-1, -1};
  struct sigaction previous_winch_ {};
  struct sigaction previous_cont_ {};
  std::optional<std::string> clipboard_;
  std::string clipboard_file_;
};

}  // namespace

std::unique_ptr<VideoBackend> MakeTerminalBackend(std::string& error) {
  auto backend = std::make_unique<TerminalBackend>();
  if (!backend->Start(error)) return nullptr;
  return backend;
}

}  // namespace zb::platform
