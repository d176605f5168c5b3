// The window seam on the headless backend.
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/system/clock.h"
#include "platform/system/program_exit.h"
#include "platform/window/headless_backend.h"
#include "platform/window/keys.h"

namespace zb::platform {
namespace {

// What the test procedure saw, and how it answers.
struct Seen {
  uint32_t id;
  uint64_t wparam;
  std::optional<uint8_t> held;
  Rect update;  // paint requests: the update rectangle
};
// Recording appends here because a window procedure is a plain function pointer and can carry no
// state. Windows of the class Test share the list, so a test that makes a second window sees the
// messages of both.
std::vector<Seen> g_seen;

// Notes the message, then leaves the answer to DefaultWindowProcedure, except for paint requests,
// which it serves itself. The limits are written before that call so that the default handling
// sees them.
int64_t Recording(const Message& m, SizeLimits* limits) {
  Seen seen{m.id, m.wparam, HeldKeysOf(m), Rect{}};
  if (m.id == kGetMinMaxInfoMessage && limits) {
    // Outer sizes are held between these two: a request for 50 x 50 yields 300 x 200, and one for
    // 1000 x 1000 yields 600 x 400.
    limits->min_track = Size{300, 200};
    limits->max_track = Size{600, 400};
  }
  if (m.id == kPaintMessage) {
    // Constructing the cycle takes the update region and validates the window, so the rectangle
    // has to be read from this object while it lives.
    const PaintCycle paint(m.window);
    seen.update = paint.UpdateRect();
  }
  // Recorded before the default handling, which may destroy the window on a close message and so
  // re-enter this procedure with the destruction message. Pushing afterwards would list the two in
  // reverse.
  g_seen.push_back(seen);
  if (m.id == kPaintMessage) return 0;
  return DefaultWindowProcedure(m, limits);
}

// Runs until nothing is due and does not wait, so keys scripted for a later time stay pending.
// Translating before dispatching puts a character message in the queue in time for the next turn
// of the loop.
void Drain() {
  while (const auto m = PeekMessage(std::nullopt, true)) {
    TranslateMessage(*m);
    DispatchMessage(*m);
  }
}

class WindowTest : public ::testing::Test {
 protected:
  // Runs once for the suite, so the backend, its clock and the registered class are shared by the
  // tests. The background is not black, which lets erased window pixels be told from untouched
  // bitmap pixels.
  static void SetUpTestSuite() {
    StartVideo(VideoKind::kHeadless);
    headless::ReadKeysFromStandardInput(false);
    RegisterWindowClass(WindowClass{"Test", Recording, Rgb(1, 2, 3)});
  }
  void SetUp() override {
    window_ = CreateTopLevelWindow("Test", "t\xEDtulo", Size{1000, 1000});
    ASSERT_NE(window_, 0u);
    ShowWindow(window_, ShowMode::kNormal);
    // Serves the first paint of the whole client area. Left pending, it would merge with the
    // rectangles a test invalidates, and its messages would be counted as the test's own.
    Drain();
    g_seen.clear();
  }
  // Also runs after the test that closes window_, so the handle may already be gone here. The
  // drain keeps leftover messages from reaching the next test through the shared queue.
  void TearDown() override {
    DestroyWindow(window_);
    Drain();
  }
  WindowId window_ = 0;
};

TEST_F(WindowTest, CreationAsksForTheSizeLimitsFirstAndKeepsToThem) {
  g_seen.clear();
  const WindowId w = CreateTopLevelWindow("Test", "x", Size{50, 50});
  // Fatal on failure, since the next lines index the first two entries. More messages than these
  // may follow.
  ASSERT_GE(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].id, kGetMinMaxInfoMessage);
  EXPECT_EQ(g_seen[1].id, kCreateMessage);
  // The headless frame is 4 pixels and the caption 20.
  EXPECT_EQ(WindowRect(w), (Rect{0, 0, 300, 200}));
  // 300 less two frames of 4 is 292; 200 less two frames and the caption of 20 is 172.
  EXPECT_EQ(ClientSize(w), (Size{292, 172}));
  EXPECT_EQ(WindowRect(window_).Width(), 600);
  EXPECT_EQ(WindowTitle(window_), "t\xEDtulo");
  EXPECT_EQ(CreateTopLevelWindow("NoSuchClass", "x", Size{50, 50}), 0u);
  DestroyWindow(w);
  EXPECT_FALSE(IsWindow(w));
}

// Found by the garbled-settings fault test of vozaviv: a font 99999 pixels
// high asked for a window of gigapixels (the run died of bad_alloc), and one
// of 2^31 pixels would overflow the console's window sizes.
TEST_F(WindowTest, AMinimumSizeBeyondTheMaximumGivesWayToIt) {
  RegisterWindowClass(WindowClass{"Huge",
                                  [](const Message& m, SizeLimits* limits) -> int64_t {
                                    if (m.id == kGetMinMaxInfoMessage && limits) {
                                      // The minimum equals the requested size and lies far above
                                      // the maximum, so the expected 600 x 400 comes out only if
                                      // the maximum is applied last.
                                      limits->min_track = Size{4000000, 2500000};
                                      limits->max_track = Size{600, 400};
                                    }
                                    return DefaultWindowProcedure(m, limits);
                                  },
                                  0});
  const WindowId w = CreateTopLevelWindow("Huge", "x", Size{4000000, 2500000});
  ASSERT_NE(w, 0u);
  EXPECT_EQ(WindowRect(w), (Rect{0, 0, 600, 400}));
  DestroyWindow(w);
}

TEST_F(WindowTest, FontsLargerThanTheLimitCannotBeMade) {
  EXPECT_TRUE(Font::Create(FontRequest{"", kLargestFontPixels, kLargestFontPixels, 0}));
  // A negative height is limited by its magnitude: -1024 is accepted and -1025 refused. The limit
  // itself is inclusive, and width is checked apart from height.
  EXPECT_TRUE(Font::Create(FontRequest{"", -kLargestFontPixels, 0, 0}));
  EXPECT_FALSE(Font::Create(FontRequest{"", kLargestFontPixels + 1, 0, 0}));
  EXPECT_FALSE(Font::Create(FontRequest{"", -kLargestFontPixels - 1, 0, 0}));
  EXPECT_FALSE(Font::Create(FontRequest{"", 28, kLargestFontPixels + 1, 0}));
  EXPECT_FALSE(Font::Create(FontRequest{"", 2147483647, 0, 0}));
}

TEST_F(WindowTest, UpdateServesThePaintRequestAtOnceAndOnce) {
  InvalidateRect(window_, Rect{10, 20, 30, 40}, false);
  InvalidateRect(window_, Rect{50, 5, 60, 25}, false);
  UpdateWindow(window_);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].id, kPaintMessage);
  // The two rectangles do not touch, yet one request reports their bounding box: left 10 from the
  // first, top 5 and right 60 from the second, bottom 40 from the first.
  EXPECT_EQ(g_seen[0].update, (Rect{10, 5, 60, 40}));
  // The queued request finds nothing left to paint.
  Drain();
  EXPECT_EQ(g_seen.size(), 1u);
}

TEST_F(WindowTest, EraseFillsWithTheClassBackgroundAndDrawingIsClipped) {
  {
    // The inner scope gives the context back before the paint cycle runs, so the two do not
    // overlap.
    Canvas canvas(window_);
    canvas.Fill(Rect{0, 0, 20, 20}, Rgb(9, 9, 9));
    EXPECT_EQ(canvas.PixelAt(Point{5, 5}), Rgb(9, 9, 9));
    EXPECT_EQ(canvas.PixelAt(Point{-1, 5}), std::nullopt);
  }
  // Erases just a quarter of the filled square, so (5, 5) turns to the class background while (15,
  // 15) keeps the fill.
  InvalidateRect(window_, Rect{0, 0, 10, 10}, true);
  Drain();
  const Canvas canvas(window_);
  EXPECT_EQ(canvas.PixelAt(Point{5, 5}), Rgb(1, 2, 3));
  EXPECT_EQ(canvas.PixelAt(Point{15, 15}), Rgb(9, 9, 9));
}

TEST_F(WindowTest, TextRunsAreOpaqueCellsOfTheAverageWidth) {
  const std::optional<Font> font = Font::Create(FontRequest{"Lucida Console", 20, 10, 0});
  ASSERT_TRUE(font);
  Canvas canvas(window_);
  // The font is declared before the canvas and therefore outlives it, as the canvas goes on using
  // the selected font.
  canvas.SelectFont(&*font);
  const FontMetrics m = canvas.Metrics();
  EXPECT_EQ(m.height, 20);
  EXPECT_EQ(m.average_width, 10);
  canvas.SetColours(Rgb(255, 255, 255), Rgb(0, 0, 255));
  // Three cells of 10 pixels cover x from 0 to 29. The probes at x = 5, 15 and 25 hit the middle
  // of each cell, halfway down the 20 pixel height.
  canvas.DrawText(Point{0, 0}, "A B");
  EXPECT_EQ(canvas.PixelAt(Point{5, 10}), Rgb(255, 255, 255));   // inside the A
  EXPECT_EQ(canvas.PixelAt(Point{0, 0}), Rgb(0, 0, 255));        // its corner
  EXPECT_EQ(canvas.PixelAt(Point{15, 10}), Rgb(0, 0, 255));      // the blank
  EXPECT_EQ(canvas.PixelAt(Point{25, 10}), Rgb(255, 255, 255));  // the B
}

TEST_F(WindowTest, ScriptedKeysArriveWithTheirModifiersAndTranslate) {
  ASSERT_EQ(headless::AddKeyScript("0:Ctrl+F1,0:x"), "");
  std::vector<uint8_t> held_at_dispatch;
  // Drain is written out here because the held keys must be sampled after each dispatch. Index 1
  // is F1 going down with Ctrl held, and index 3 is Ctrl coming up.
  while (const auto m = PeekMessage(std::nullopt, true)) {
    TranslateMessage(*m);
    DispatchMessage(*m);
    held_at_dispatch.push_back(HeldKeys());
  }
  std::vector<uint32_t> ids;
  for (const Seen& s : g_seen) ids.push_back(s.id);
  const std::vector<uint32_t> expected = {kKeyDownMessage, kKeyDownMessage, kKeyUpMessage,
                                          kKeyUpMessage,   kKeyDownMessage, kCharMessage,
                                          kKeyUpMessage};
  EXPECT_EQ(ids, expected);
  ASSERT_EQ(g_seen.size(), expected.size());
  EXPECT_EQ(g_seen[1].wparam, kVkF1);
  EXPECT_EQ(held_at_dispatch[1], kCtrlHeld);
  EXPECT_EQ(held_at_dispatch[3], 0);
  // The character comes straight after its key down.
  EXPECT_EQ(g_seen[5].wparam, static_cast<uint64_t>('x'));
}

TEST_F(WindowTest, AltKeysAreSystemKeysThatTypeNothing) {
  ASSERT_EQ(headless::AddKeyScript("0:Alt+a,0:Ctrl+Alt+b,0:F10"), "");
  Drain();
  std::vector<uint32_t> ids;
  for (const Seen& s : g_seen) {
    // The modifiers send key messages of their own; leaving them out keeps two messages per
    // scripted key. Ctrl+Alt+b counts as an ordinary key, while F10 is a system key even without
    // Alt.
    if (s.wparam != kVkMenu && s.wparam != kVkControl) ids.push_back(s.id);
  }
  const std::vector<uint32_t> expected = {kSysKeyDownMessage, kSysKeyUpMessage,   kKeyDownMessage,
                                          kKeyUpMessage,      kSysKeyDownMessage, kSysKeyUpMessage};
  EXPECT_EQ(ids, expected);
}

TEST_F(WindowTest, ScriptedPointerActionsAndHeldKeysArriveAsTheirMessages) {
  ASSERT_EQ(headless::AddKeyScript("0:RButtonDown@3,4,0:MouseMove@5,6,0:RButtonUp@7,8,"
                                   "0:MouseMove@9,10,0:Hold+f,0:Hold+j,0:Release+f,0:Release+j"),
            "");
  std::vector<int64_t> positions;
  std::vector<uint32_t> ids;
  while (const auto m = PeekMessage(std::nullopt, true)) {
    // Seen keeps no position, so it is taken from the queue. The mask leaves the low 32 bits,
    // where PackPoint(3, 4) is 4 * 65536 + 3 = 262147.
    if (m->id >= kMouseMoveMessage) positions.push_back(m->lparam & 0xFFFFFFFF);
    TranslateMessage(*m);
    DispatchMessage(*m);
  }
  for (const Seen& s : g_seen) ids.push_back(s.id);
  // Hold sends the key down and its character but no key up, so f and j are down together until
  // their releases.
  const std::vector<uint32_t> expected = {
      kRButtonDownMessage, kMouseMoveMessage, kRButtonUpMessage, kMouseMoveMessage, kKeyDownMessage,
      kCharMessage,        kKeyDownMessage,   kCharMessage,      kKeyUpMessage,     kKeyUpMessage};
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(positions, (std::vector<int64_t>{PackPoint(3, 4), PackPoint(5, 6), PackPoint(7, 8),
                                             PackPoint(9, 10)}));
  ASSERT_EQ(g_seen.size(), expected.size());
  // The first parameter holds the right button while it is down.
  const std::vector<uint64_t> buttons = {g_seen[0].wparam, g_seen[1].wparam, g_seen[2].wparam,
                                         g_seen[3].wparam};
  // The message for the release already reports the button as up, hence 0 in the third place.
  EXPECT_EQ(buttons, (std::vector<uint64_t>{2, 2, 0, 0}));
  // Key messages carry the virtual key code, which for a letter is its capital, although the
  // script names it in lower case.
  EXPECT_EQ(g_seen[4].wparam, static_cast<uint64_t>('F'));
  EXPECT_EQ(g_seen[6].wparam, static_cast<uint64_t>('J'));
  EXPECT_EQ(g_seen[8].wparam, static_cast<uint64_t>('F'));
  EXPECT_EQ(g_seen[9].wparam, static_cast<uint64_t>('J'));
}

TEST_F(WindowTest, ABitmapKeepsTheWindowsPixelsAndStretchesThemBack) {
  Canvas canvas(window_);
  canvas.Fill(Rect{0, 0, 10, 10}, Rgb(255, 0, 0));
  canvas.Fill(Rect{10, 0, 20, 10}, Rgb(0, 255, 0));
  const Size client = ClientSize(window_);
  // Eight pixels larger each way than the client area, so the copy reaches past the window's edge
  // on the right and at the bottom.
  Bitmap bitmap(Size{client.width + 8, client.height + 8});
  canvas.CopyToBitmap(Rect{0, 0, client.width + 8, client.height + 8}, bitmap, Point{0, 0});
  EXPECT_EQ(bitmap.size(), (Size{client.width + 8, client.height + 8}));
  EXPECT_EQ(bitmap.PixelAt(Point{15, 5}), Rgb(0, 255, 0));
  // Beyond the client area the bitmap stays black.
  EXPECT_EQ(bitmap.PixelAt(Point{client.width + 2, 0}), Rgb(0, 0, 0));
  EXPECT_FALSE(bitmap.PixelAt(Point{-1, 0}));
  // Painting over the source colours ensures that red and green seen afterwards come from the
  // bitmap.
  canvas.Fill(Rect{0, 0, 40, 20}, Rgb(0, 0, 255));
  canvas.StretchFromBitmap(bitmap, Rect{5, 0, 15, 10}, Rect{0, 0, 40, 20});
  // Ten source columns spread over 40: x = 19 reads column 5 + 19 * 10 div 40 = 9, the last red
  // one, and x = 20 reads column 10, the first green one.
  EXPECT_EQ(canvas.PixelAt(Point{19, 19}), Rgb(255, 0, 0));
  EXPECT_EQ(canvas.PixelAt(Point{20, 0}), Rgb(0, 255, 0));
  EXPECT_EQ(canvas.PixelAt(Point{40, 0}), Rgb(1, 2, 3));  // the erased background, untouched
}

TEST_F(WindowTest, TheCloseBoxAndAltF4CloseOnlyWhileCloseIsEnabled) {
  EnableCloseItem(window_, false);
  ASSERT_EQ(headless::AddKeyScript("0:Close,0:Alt+F4"), "");
  Drain();
  EXPECT_TRUE(IsWindow(window_));
  EnableCloseItem(window_, true);
  ASSERT_EQ(headless::AddKeyScript("0:Alt+F4"), "");
  Drain();
  EXPECT_FALSE(IsWindow(window_));
  // A fresh window, since Alt+F4 has destroyed the first. Its close item starts enabled, and
  // showing it makes it the active window.
  const WindowId w = CreateTopLevelWindow("Test", "x", Size{400, 300});
  ShowWindow(w, ShowMode::kNormal);
  ASSERT_EQ(headless::AddKeyScript("0:Close"), "");
  Drain();
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowTest, WaitsRunTheVirtualClockToTheNextScriptedKey) {
  const int64_t start = ClockMs();
  // Script times are absolute on the virtual clock, so the delay is added to the current time.
  ASSERT_EQ(headless::AddKeyScript(std::to_string(start + 5000) + ":z"), "");
  // Looking does not move the clock; the wait below does, jumping 5000 ms ahead to the key.
  EXPECT_FALSE(PeekMessage(std::nullopt, false));
  ASSERT_TRUE(WaitMessage());
  EXPECT_EQ(ClockMs(), start + 5000);
  Drain();
  EXPECT_FALSE(WaitMessage());  // nothing more can come
}

TEST_F(WindowTest, MaximizedTakesTheMaximizedSizeAndPosition) {
  const WindowId w = CreateTopLevelWindow("Test", "x", Size{400, 300});
  ShowWindow(w, ShowMode::kMaximized);
  // The procedure left the maximized size as proposed: the work area with
  // the frame outside it, then limited by the maximum tracking size.
  EXPECT_EQ(WindowRect(w), (Rect{-4, -4, 596, 396}));
  EXPECT_EQ(ActiveWindow(), w);
  DestroyWindow(w);
}

TEST_F(WindowTest, TheCaretBelongsToOneWindow) {
  CreateCaret(window_, Size{10, 2});
  SetCaretPosition(Point{30, 40});
  EXPECT_FALSE(CurrentCaret()->visible);
  // A window other than the caret's owner cannot show it.
  ShowCaret(window_ + 99);
  EXPECT_FALSE(CurrentCaret()->visible);
  ShowCaret(window_);
  EXPECT_EQ(CurrentCaret()->rect, (Rect{30, 40, 40, 42}));
  EXPECT_TRUE(CurrentCaret()->visible);
  DestroyCaret();
  EXPECT_FALSE(CurrentCaret());
}

TEST_F(WindowTest, ClipboardTakesTheTextUpToItsZero) {
  {
    auto clipboard = ClipboardSession::Open(window_);
    ASSERT_TRUE(clipboard);
    clipboard->Empty();
    // The explicit length of 8 carries the zero byte and the text after it into the view; without
    // it the view would end at the zero.
    clipboard->SetText(std::string_view("ol\xE1\0rest", 8));
  }
  EXPECT_EQ(ReadClipboardText(), "ol\xE1");
  {
    // The text is handed over when a session is destroyed, so emptying without setting text leaves
    // none to read after this scope.
    auto clipboard = ClipboardSession::Open(window_);
    clipboard->Empty();
  }
  EXPECT_EQ(ReadClipboardText(), std::nullopt);
}

TEST(ProgramExit, HooksRunNewestFirstThenTheProcessEndsWithTheCode) {
  // The statement runs in a child process, so its hooks and exit code do not touch this one. The
  // hooks write to standard error because that is the stream the pattern is matched against.
  EXPECT_EXIT(
      {
        AddExitHook([] { std::fputs("first\n", stderr); });
        AddExitHook([] { std::fputs("second\n", stderr); });
        SetExitCode(3);
        ExitProgram();
      },
      ::testing::ExitedWithCode(3), "second\nfirst\n");
  EXPECT_EXIT(
      {
        AddExitHook([] { std::fputs("from main\n", stderr); });
        std::exit(4);
      },
      ::testing::ExitedWithCode(4), "from main");
}

}  // namespace
}  // namespace zb::platform
