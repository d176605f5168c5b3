// The win32 backend against the real window system: windows made through
// the seam are read back through GDI, messages are posted to the real
// window and must reach the procedure through the program's pump, and the
// clipboard is the system's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/messages.h"
#include "platform/window/keys.h"
#include "platform/window/window.h"

// After our own headers, whose names the system's macros would rename.
#include <windows.h>
#undef DrawText
#undef SendMessage
#undef DispatchMessage
#undef PeekMessage

namespace zb::platform {
namespace {

// SetUp passes this name to FindWindowA together with the title, so the backend has to register
// the real window under exactly this class.
constexpr char kClass[] = "ZbWinCrt";

// Recording fills this and the tests compare it whole, so each test has to start from an empty
// list.
std::vector<Message> g_seen;
// Larger than the 480 x 360 that SetUp asks for, so opening is not cut down by it, and far below
// the 2000 x 2000 the size limit test asks for.
Size g_max_track{600, 500};

bool Recorded(uint32_t id) {
  return id == kKeyDownMessage || id == kKeyUpMessage || id == kCharMessage ||
         id == kSysKeyDownMessage || id == kSysCharMessage || id == kSetFocusMessage ||
         id == kRButtonDownMessage || id == kMouseMoveMessage;
}

// Answers only the size query itself. The rest goes on to the default procedure, so painting,
// closing and Alt+F4 behave as in a window without a procedure of its own. Limits is null for
// messages that come through DispatchMessage or SendMessage.
int64_t Recording(const Message& message, SizeLimits* limits) {
  if (message.id == kGetMinMaxInfoMessage && limits) {
    limits->max_track = g_max_track;
    return 0;
  }
  if (Recorded(message.id)) g_seen.push_back(message);
  return DefaultWindowProcedure(message, limits);
}

// Everything queued, served as the console's pump serves it.
void Pump() {
  // The bound turns a queue that keeps refilling itself into a test failure instead of a hang.
  for (int i = 0; i < 100000; ++i) {
    const std::optional<Message> m = PeekMessage(std::nullopt, true);
    if (!m) return;
    // The character is only queued here, not delivered, so the procedure sees the key down first
    // and its character in a later turn of the loop.
    TranslateMessage(*m);
    DispatchMessage(*m);
  }
  ADD_FAILURE() << "the queue never ran dry";
}

// Holds the same window twice: by the seam's id, which the platform calls take, and by its real
// handle, which lets the tests ask the system itself.
class Win32Window : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(StartVideo(VideoKind::kWin32), "");
    RegisterWindowClass(WindowClass{kClass, Recording, Rgb(0, 0, 0)});
  }

  void SetUp() override {
    // The running number keeps titles apart, so FindWindowA cannot pick up a window of an earlier
    // test.
    title_ = "Janela de teste " + std::to_string(++made_);
    window_ = CreateTopLevelWindow(kClass, title_, Size{480, 360});
    ASSERT_NE(window_, 0u);
    ShowWindow(window_, ShowMode::kNormal);
    UpdateWindow(window_);
    Pump();
    hwnd_ = FindWindowA(kClass, title_.c_str());
    ASSERT_NE(hwnd_, nullptr);
    // Showing and activating the window may already have recorded messages. They were pumped above
    // and are dropped here, so a test sees what it caused itself.
    g_seen.clear();
  }

  void TearDown() override {
    // The Alt+F4 test has closed its window by now, hence the check. The pump afterwards keeps
    // leftover messages from reaching the next test.
    if (IsWindow(window_)) DestroyWindow(window_);
    Pump();
  }

  // What GDI reads from the real window's client area.
  Colour ScreenPixel(int x, int y) const {
    HDC dc = GetDC(hwnd_);
    // Outside the visible area GetPixel gives CLR_INVALID, whose bytes are all 255, so such a
    // point would read as white here.
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd_, dc);
    return Rgb(GetRValue(c), GetGValue(c), GetBValue(c));
  }

  // Static because the framework makes a new fixture object for each test.
  static inline int made_ = 0;
  std::string title_;
  WindowId window_ = 0;
  HWND hwnd_ = nullptr;
};

TEST_F(Win32Window, IsOfTheConsoleClassWithItsTitleAndClientSize) {
  char name[64] = {};
  ASSERT_GT(GetClassNameA(hwnd_, name, sizeof name), 0);
  EXPECT_STREQ(name, kClass);
  SetWindowTitle(window_, "T\xEDtulo \xE7");  // Windows-1252
  // Read back as wide text, so the comparison does not depend on the machine's ANSI code page.
  wchar_t title[64] = {};
  GetWindowTextW(hwnd_, title, 64);
  EXPECT_EQ(std::wstring(title), L"T\u00EDtulo \u00E7");
  RECT client{};
  ASSERT_TRUE(GetClientRect(hwnd_, &client));
  // ClientSize is the size of the backend's picture, so this checks that the picture was made as
  // large as the real client area.
  EXPECT_EQ(ClientSize(window_), (Size{client.right, client.bottom}));
  RECT outer{};
  ASSERT_TRUE(GetWindowRect(hwnd_, &outer));
  EXPECT_EQ(WindowRect(window_), (Rect{outer.left, outer.top, outer.right, outer.bottom}));
  EXPECT_EQ(ActiveWindow(), window_);
}

TEST_F(Win32Window, ShowsThePixelsItWasDrawnWith) {
  FontMetrics m;
  {
    // The scope is needed: a Canvas presents what was drawn in its destructor, so the screen can
    // be read only after the closing brace.
    Canvas canvas(window_);
    canvas.Fill(Rect{10, 10, 60, 40}, Rgb(255, 0, 0));
    canvas.SetColours(Rgb(255, 255, 255), Rgb(0, 0, 255));
    canvas.DrawText(Point{100, 50}, "MMMM");
    m = canvas.Metrics();
  }
  EXPECT_EQ(ScreenPixel(30, 25), Rgb(255, 0, 0));
  EXPECT_EQ(ScreenPixel(5, 5), Rgb(0, 0, 0));  // erased with the class background
  ASSERT_GT(m.height, 0);
  ASSERT_GT(m.average_width, 0);
  // The run's cells hold the text colour and the background, and where the
  // glyphs are smoothed blends of the two (white over blue: red = green,
  // full blue), nothing else.
  int text = 0;
  int back = 0;
  int other = 0;
  HDC dc = GetDC(hwnd_);
  for (int y = 50; y < 50 + m.height; ++y) {
    for (int x = 100; x < 100 + 4 * m.average_width; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      if (c == RGB(255, 255, 255)) {
        ++text;
      } else if (c == RGB(0, 0, 255)) {
        ++back;
      } else if (GetRValue(c) != GetGValue(c) || GetBValue(c) != 255) {
        // A smoothed edge such as (128, 128, 255) lies between blue and white and is not counted,
        // while (128, 64, 255) would be.
        ++other;
      }
    }
  }
  ReleaseDC(hwnd_, dc);
  EXPECT_GT(text, 0);
  EXPECT_GT(back, 0);
  EXPECT_EQ(other, 0);
  // Nothing drawn beyond the run.
  EXPECT_EQ(ScreenPixel(100 + 4 * m.average_width + 1, 50 + m.height / 2), Rgb(0, 0, 0));
}

TEST_F(Win32Window, APixelCopyAndARepaintShowTheSamePixels) {
  {
    Canvas canvas(window_);
    canvas.Fill(Rect{0, 0, 20, 20}, Rgb(0, 255, 0));
    // The green square lands on 200 to 220 by 100 to 120, so the point (210, 110) read below is
    // its middle.
    canvas.CopyPixels(Rect{0, 0, 20, 20}, Point{200, 100});
  }
  EXPECT_EQ(ScreenPixel(210, 110), Rgb(0, 255, 0));
  // The window system's own repaint is served from the window's pixels.
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Pump();
  EXPECT_EQ(ScreenPixel(210, 110), Rgb(0, 255, 0));
  EXPECT_EQ(ScreenPixel(5, 5), Rgb(0, 255, 0));
  EXPECT_EQ(ScreenPixel(25, 25), Rgb(0, 0, 0));
}

struct Posted {
  const char* what;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  // PostMessageA would read a WM_CHAR value through the ANSI code page, so the accented character
  // is posted wide.
  bool wide;
  std::vector<std::pair<uint32_t, uint64_t>> seen;  // message and first parameter
};

TEST_F(Win32Window, PostedKeysReachTheProcedureThroughThePump) {
  // In the last value 1 is the repeat count, bit 30 says the key was down before and bit 29 that
  // Alt is held. F5 is expected as F1 plus 4. Alt with a letter expects the key down alone:
  // kSysCharMessage is recorded too, so one arriving would fail the case.
  const std::vector<Posted> cases = {
      {"a key without text", WM_KEYDOWN, VK_F5, 1, false, {{kKeyDownMessage, kVkF1 + 4}}},
      {"a letter, translated",
       WM_KEYDOWN,
       'A',
       1,
       false,
       {{kKeyDownMessage, 'A'}, {kCharMessage, 'a'}}},
      {"Enter",
       WM_KEYDOWN,
       VK_RETURN,
       1,
       false,
       {{kKeyDownMessage, kVkReturn}, {kCharMessage, 13}}},
      {"a key up", WM_KEYUP, VK_F5, 1 | (3u << 30), false, {{kKeyUpMessage, kVkF1 + 4}}},
      {"a character by itself", WM_CHAR, 'x', 1, false, {{kCharMessage, 'x'}}},
      {"an accented character", WM_CHAR, 0x00E7, 1, true, {{kCharMessage, 0xE7}}},
      {"Alt with a letter", WM_SYSKEYDOWN, 'X', 1 | (1 << 29), false, {{kSysKeyDownMessage, 'X'}}},
  };
  for (const Posted& c : cases) {
    g_seen.clear();
    if (c.wide) {
      ASSERT_TRUE(PostMessageW(hwnd_, c.message, c.wparam, c.lparam)) << c.what;
    } else {
      ASSERT_TRUE(PostMessageA(hwnd_, c.message, c.wparam, c.lparam)) << c.what;
    }
    Pump();
    std::vector<std::pair<uint32_t, uint64_t>> seen;
    for (const Message& m : g_seen) {
      EXPECT_EQ(m.window, window_) << c.what;
      seen.emplace_back(m.id, m.wparam);
    }
    EXPECT_EQ(seen, c.seen) << c.what;
  }
}

TEST_F(Win32Window, AKeyKeepsTheWindowSystemsParametersAndHeldKeys) {
  // Repeat count 1, scan code 0x3F in bits 16 to 23 and Alt in bit 29 give 0x203F0001.
  const LPARAM flags = 1 | (0x3F << 16) | (1 << 29);  // scan code, Alt held
  ASSERT_TRUE(PostMessageA(hwnd_, WM_SYSKEYDOWN, VK_F5, flags));
  Pump();
  ASSERT_EQ(g_seen.size(), 1u);
  // Only the low 32 bits are the system's own value; the held keys are carried outside them and
  // are read by HeldKeysOf.
  EXPECT_EQ(g_seen[0].lparam & 0xFFFFFFFF, flags);
  EXPECT_EQ(HeldKeysOf(g_seen[0]), std::optional<uint8_t>(kAltHeld));
}

TEST_F(Win32Window, AltF4ClosesTheWindowAndTheCloseBoxAsksTheProgram) {
  EnableCloseItem(window_, false);
  // The default procedure destroys the window on any kCloseMessage, whatever the close item says.
  // The window therefore survives this only if the backend holds the message back.
  PostMessageA(hwnd_, WM_CLOSE, 0, 0);
  // Bit 29 is the only sign of Alt here, and the default procedure asks HeldKeys() for it, so the
  // flag has to find its way from the message to there.
  PostMessageA(hwnd_, WM_SYSKEYDOWN, VK_F4, 1 | (1 << 29));
  Pump();
  EXPECT_TRUE(IsWindow(window_));
  EXPECT_NE(FindWindowA(kClass, title_.c_str()), nullptr);
  EnableCloseItem(window_, true);
  PostMessageA(hwnd_, WM_SYSKEYDOWN, VK_F4, 1 | (1 << 29));
  Pump();
  EXPECT_FALSE(IsWindow(window_));
  EXPECT_EQ(FindWindowA(kClass, title_.c_str()), nullptr);
}

TEST_F(Win32Window, AMouseButtonComesWithItsClientPosition) {
  ASSERT_TRUE(PostMessageA(hwnd_, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 7)));
  Pump();
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].id, kRButtonDownMessage);
  EXPECT_EQ(g_seen[0].wparam, 2u);
  EXPECT_EQ(g_seen[0].lparam & 0xFFFFFFFF, PackPoint(5, 7));
  PostMessageA(hwnd_, WM_RBUTTONUP, 0, MAKELPARAM(5, 7));
  Pump();
}

TEST_F(Win32Window, TheSizeLimitQueryIsAnsweredByTheProcedure) {
  MINMAXINFO info{};
  // A value far from the expected 600 x 500, so a query that went unanswered cannot pass.
  info.ptMaxTrackSize = POINT{5000, 5000};
  SendMessageA(hwnd_, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMaxTrackSize.x, g_max_track.width);
  EXPECT_EQ(info.ptMaxTrackSize.y, g_max_track.height);
  // The window system holds the window to it.
  SetWindowPos(hwnd_, nullptr, 0, 0, 2000, 2000, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  const Rect outer = WindowRect(window_);
  EXPECT_LE(outer.Width(), g_max_track.width);
  EXPECT_LE(outer.Height(), g_max_track.height);
  RECT client{};
  GetClientRect(hwnd_, &client);
  // The resize must also have given the window a picture of the new client size.
  EXPECT_EQ(ClientSize(window_), (Size{client.right, client.bottom}));
}

std::wstring SystemClipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return L"(cannot open)";
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    // The text is copied before the unlock, and the handle is not freed because it still belongs
    // to the clipboard.
    text = static_cast<const wchar_t*>(GlobalLock(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return text;
}

TEST_F(Win32Window, TheClipboardIsTheSystemsBothWays) {
  {
    std::optional<ClipboardSession> session = ClipboardSession::Open(window_);
    ASSERT_TRUE(session);
    session->Empty();
    // Nothing reaches the system yet; the session hands its text over when it ends with the scope.
    // Byte 0x80 is the euro sign in Windows-1252.
    session->SetText("Ol\xE1, p\xE3o \x80");
  }
  EXPECT_EQ(SystemClipboardText(), L"Ol\u00E1, p\u00E3o \u20AC");
  EXPECT_EQ(ReadClipboardText(), std::optional<std::string>("Ol\xE1, p\xE3o \x80"));

  // Another program's ANSI text is read too.
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Clears the Unicode text left from above, which would otherwise stand beside the new ANSI text.
  EmptyClipboard();
  // Four bytes hold "abc" and its terminator. SetClipboardData requires movable memory and owns it
  // once it succeeds, so it is not freed here.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 4);
  ASSERT_NE(memory, nullptr);
  std::copy_n("abc", 4, static_cast<char*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  ASSERT_NE(SetClipboardData(CF_TEXT, memory), nullptr);
  CloseClipboard();
  EXPECT_EQ(ReadClipboardText(), std::optional<std::string>("abc"));

  // An emptied clipboard has no text.
  {
    std::optional<ClipboardSession> session = ClipboardSession::Open(window_);
    ASSERT_TRUE(session);
    session->Empty();
  }
  EXPECT_EQ(ReadClipboardText(), std::nullopt);
}

}  // namespace
}  // namespace zb::platform
