/*
 * Keeps the program's windows, caret and clipboard sessions in one static WindowSystem and leaves
 * the real display to a VideoBackend. Invalidation merges areas into one update rectangle per
 * window and posts a paint message; DispatchMessage passes it to the window's procedure, where a
 * PaintCycle takes the rectangle over. Drawing changes the backend's Picture of the window, and a
 * Canvas presents the changed area when it is destroyed. A procedure may destroy its own window
 * while it runs, so a record is looked up again by id before it is used after such a call. Calls
 * that need a backend start the default one, and an exit hook shuts it down.
 */
#include "platform/window/window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/system/clock.h"
#include "platform/system/program_exit.h"
#include "platform/window/keys.h"
#include "platform/window/video_backend.h"

namespace zb::platform {
namespace {

// Procedure and background are copied from the class when the window is made, so registering the
// class again does not change windows already open.
struct WindowRecord {
  WindowProcedure procedure = DefaultWindowProcedure;
  Colour background = 0;
  std::string title;
  // Outer sizes: first the platform's proposal, then what the procedure made of it. ShowWindow
  // hands them to the backend.
  SizeLimits limits;
  bool close_enabled = true;
  Rect update;  // the update region, as its bounding rectangle
  // Set as soon as one of the merged areas asked for erasing, and it then holds for the whole
  // rectangle.
  bool erase = false;
  // Keeps at most one paint message per window in the queue. InvalidateRect sets it and
  // DispatchMessage clears it.
  bool paint_posted = false;
};

// One for the whole program. It is state only: nothing here draws it into the picture, the backend
// is merely asked to present its place again.
struct Caret {
  WindowId window = 0;
  Size size;
  Point at;
  bool visible = false;
  Rect rect() const { return Rect{at.x, at.y, at.x + size.width, at.y + size.height}; }
};

struct WindowSystem {
  std::unique_ptr<VideoBackend> backend;
  std::map<std::string, WindowClass> classes;
  // Map nodes do not move, so a pointer from Find stays good while other windows come and go,
  // until its own window is erased.
  std::map<WindowId, WindowRecord> windows;
  // Counts up from 1 and is not wound back when opening fails. 0 stands for no window.
  WindowId next_id = 1;
  std::optional<Caret> caret;
};

WindowSystem& System() {
  static WindowSystem system;
  return system;
}

// A window call before anything started the window system starts the
// default one. The console starts it first and ends the program when it
// cannot, so reaching a failure here is a fault of the calling program.
VideoBackend* Backend() {
  WindowSystem& s = System();
  if (!s.backend) {
    // An empty text means success, and the return below relies on the backend having been
    // installed by then.
    if (const std::string error = StartVideo(); !error.empty()) {
      std::fprintf(stderr, "the window system cannot start: %s\n", error.c_str());
      std::abort();
    }
  }
  return s.backend.get();
}

// Null for an id that was never given out or whose window is gone, so callers can use this as
// their check for a live window.
WindowRecord* Find(WindowId window) {
  auto& windows = System().windows;
  const auto it = windows.find(window);
  return it == windows.end() ? nullptr : &it->second;
}

// ZELBAR_SNAPSHOT=FILE: the window's pixels go there as it closes, or as the
// program ends with it open.
void SaveSnapshot(WindowId window) {
  const char* path = std::getenv("ZELBAR_SNAPSHOT");
  VideoBackend* backend = System().backend.get();
  // An empty variable counts as unset. Without a backend there are no pixels to save.
  if (!path || !*path || !backend) return;
  const std::optional<Picture> picture = backend->Snapshot(window);
  if (!picture) return;
  if (const std::string error = WritePicture(*picture, path); !error.empty()) {
    std::fprintf(stderr, "ZELBAR_SNAPSHOT: %s\n", error.c_str());
  }
}

// The window system is let go as the program ends. The backend object
// itself stays until the process is gone: a thread that is still posting
// may hold it as the queue's input source a moment longer.
void EndVideo() {
  WindowSystem& s = System();
  if (!s.backend) return;
  // The order matters: the queue stops using the backend first, the snapshots still need it
  // running, and only then is it shut down. The windows get no kDestroyMessage here.
  SetInputSource(nullptr);
  for (const auto& entry : s.windows) SaveSnapshot(entry.first);
  s.backend->Shutdown();
}

void Install(std::unique_ptr<VideoBackend> backend) {
  WindowSystem& s = System();
  s.backend = std::move(backend);
  // The queue gets a plain pointer; the WindowSystem stays the owner.
  SetInputSource(s.backend.get());
  AddExitHook(EndVideo);
}

void PresentCaret() {
  const std::optional<Caret>& caret = System().caret;
  // Serves both for showing and for hiding, as it only asks for the caret's rectangle to be
  // presented again.
  if (caret && System().backend) System().backend->Present(caret->window, caret->rect());
}

}  // namespace

// The bounding rectangle, which may cover more than the two: {10, 10, 20, 20} and {50, 50, 60, 60}
// give {10, 10, 60, 60}. An empty side is skipped, or its zero corner would stretch the result to
// the origin.
Rect Union(const Rect& a, const Rect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// Rectangles that do not meet give crossed edges, such as left 30 and right 20. These become a
// plain Rect{}, so callers need only test Empty().
Rect Intersection(const Rect& a, const Rect& b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.Empty()) return Rect{};
  return r;
}

// ---- Starting

std::string InstallVideoBackend(std::unique_ptr<VideoBackend> backend, const std::string& reason) {
  // A null backend is how a failed start arrives here; its reason is passed on as the error, and
  // an empty text reports success.
  if (!backend) return reason;
  Install(std::move(backend));
  return {};
}

// Only looks and does not start anything. It stays true after EndVideo, which keeps the backend
// object.
bool VideoRunning() {
  return System().backend != nullptr;
}

// ---- Procedures

int64_t DefaultWindowProcedure(const Message& message, SizeLimits*) {
  switch (message.id) {
    case kCloseMessage:
      // Closes even when the close item is disabled; that switch is asked for Alt+F4 below, before
      // the message is sent.
      DestroyWindow(message.window);
      return 0;
    case kSysKeyDownMessage:
      if (message.wparam == kVkF4 && (HeldKeys() & kAltHeld) && CloseItemEnabled(message.window)) {
        // Sent through the window's own procedure, not destroyed directly, so a program can answer
        // the close itself and keep its window.
        SendMessage(message.window, kCloseMessage);
      }
      return 0;
    case kPaintMessage: {
      // Making the cycle empties the update rectangle and erases it if asked; its end presents the
      // result. Without it the area would stay marked as unpainted.
      const PaintCycle validate(message.window);
      return 0;
    }
    default:
      return 0;
  }
}

void RegisterWindowClass(const WindowClass& window_class) {
  System().classes[window_class.name] = window_class;
}

WindowId CreateTopLevelWindow(std::string_view class_name, std::string_view cp1252_title,
                              Size outer_size) {
  VideoBackend* backend = Backend();
  WindowSystem& s = System();
  const auto cls = s.classes.find(std::string(class_name));
  if (cls == s.classes.end()) return 0;
  const WindowId id = s.next_id++;
  WindowRecord record;
  record.procedure = cls->second.procedure;
  record.background = cls->second.background;
  record.title = std::string(cp1252_title);

  // The platform's proposal: maximized over the work area with the frame
  // outside it; tracking between a small minimum and the screen.
  const SystemMetrics m = backend->Metrics();
  const Rect work = backend->WorkArea();
  const Size frame = m.sizing_frame;
  // With a frame of 4 and a work area of 1920 x 1040 at the origin this is 1928 x 1048 at (-4,
  // -4), so the client area and caption fill the work area.
  record.limits.max_size = {work.Width() + 2 * frame.width, work.Height() + 2 * frame.height};
  record.limits.max_position = {work.left - frame.width, work.top - frame.height};
  record.limits.min_track = {2 * frame.width + 112, 2 * frame.height + m.caption_height};
  record.limits.max_track = {m.screen.width + 2 * frame.width, m.screen.height + 2 * frame.height};
  // The record must be in the map before the procedure is asked, because AskSizeLimits finds the
  // procedure through it.
  s.windows.emplace(id, record);

  SizeLimits limits = record.limits;
  AskSizeLimits(id, limits);
  // Looked up again because the procedure may have destroyed the window while it answered.
  WindowRecord* r = Find(id);
  if (!r) return 0;
  r->limits = limits;
  // std::clamp needs its upper bound to be no smaller than the lower. If the procedure answers a
  // maximum width of -5, AskSizeLimits pulls the minimum down to -5 too; low then becomes 0, and
  // so does the upper bound below.
  const Size low{std::max(0, limits.min_track.width), std::max(0, limits.min_track.height)};
  outer_size.width =
      std::clamp(outer_size.width, low.width, std::max(low.width, limits.max_track.width));
  outer_size.height =
      std::clamp(outer_size.height, low.height, std::max(low.height, limits.max_track.height));
  // Takes the frame off both sides and the caption off the height: 480 x 360 with a frame of 4 and
  // a caption of 20 leaves 472 x 332.
  const Size client{std::max(0, outer_size.width - 2 * frame.width),
                    std::max(0, outer_size.height - 2 * frame.height - m.caption_height)};
  if (!backend->OpenWindow(id, cp1252_title, client)) {
    // The procedure hears nothing of this failure, as it has not been sent kCreateMessage yet.
    s.windows.erase(id);
    return 0;
  }
  // The whole client area starts as unpainted, but no paint message is posted for it. The first
  // comes with ShowWindow's invalidation, or UpdateWindow paints directly.
  r->update = Rect{0, 0, client.width, client.height};
  r->erase = true;
  // An answer of -1 refuses the window, which then goes the normal way with kDestroyMessage. The
  // procedure may also have destroyed it without refusing, hence the check in the return.
  if (SendMessage(id, kCreateMessage) == -1) {
    DestroyWindow(id);
    return 0;
  }
  return IsWindow(id) ? id : 0;
}

bool AskSizeLimits(WindowId window, SizeLimits& limits) {
  const WindowRecord* r = Find(window);
  if (!r) return false;
  // Copied first, so the call does not depend on a record the procedure may remove. A true result
  // therefore does not promise that the window still exists.
  const WindowProcedure procedure = r->procedure;
  procedure(Message{window, kGetMinMaxInfoMessage, 0, 0, ClockMs()}, &limits);
  // A minimum beyond the maximum gives way to it: no window is made larger
  // than the largest the procedure allows (at most the screen with its
  // frame), however large its text cells are.
  limits.min_track.width = std::min(limits.min_track.width, limits.max_track.width);
  limits.min_track.height = std::min(limits.min_track.height, limits.max_track.height);
  return true;
}

void ShowWindow(WindowId window, ShowMode mode) {
  WindowRecord* r = Find(window);
  if (!r) return;
  // Passed as a copy, and the window is looked up again afterwards, so nothing here relies on the
  // record outliving the backend's call.
  const SizeLimits limits = r->limits;
  Backend()->ShowWindow(window, mode, limits);
  if (Find(window)) InvalidateWindow(window, true);
}

void UpdateWindow(WindowId window) {
  const WindowRecord* r = Find(window);
  // Goes straight to the procedure, past the queue. A paint message already posted stays there,
  // and DispatchMessage drops it when it finds nothing left to paint.
  if (r && !r->update.Empty()) SendMessage(window, kPaintMessage);
}

void SetWindowTitle(WindowId window, std::string_view cp1252_title) {
  WindowRecord* r = Find(window);
  if (!r) return;
  r->title = std::string(cp1252_title);
  Backend()->SetTitle(window, cp1252_title);
}

std::string WindowTitle(WindowId window) {
  const WindowRecord* r = Find(window);
  return r ? r->title : std::string();
}

void DestroyWindow(WindowId window) {
  if (!Find(window)) return;
  // Sent while the record and the pixels still exist, so the procedure can use the window a last
  // time, and what it draws is in the snapshot.
  SendMessage(window, kDestroyMessage);
  if (!Find(window)) return;  // destroyed while it was told
  WindowSystem& s = System();
  if (s.caret && s.caret->window == window) s.caret.reset();
  SaveSnapshot(window);
  // The snapshot comes before this because it reads the backend's window, and the record is erased
  // last because everything above finds the window through it.
  if (s.backend) s.backend->CloseWindow(window);
  s.windows.erase(window);
}

bool IsWindow(WindowId window) {
  return Find(window) != nullptr;
}

void SetWindowProcedure(WindowId window, WindowProcedure procedure) {
  // A null procedure puts the default one back, so a record has a procedure to call.
  if (WindowRecord* r = Find(window)) r->procedure = procedure ? procedure : DefaultWindowProcedure;
}

void EnableCloseItem(WindowId window, bool enabled) {
  if (WindowRecord* r = Find(window)) r->close_enabled = enabled;
}

bool CloseItemEnabled(WindowId window) {
  const WindowRecord* r = Find(window);
  return r && r->close_enabled;
}

void InvalidateRect(WindowId window, const Rect& rect, bool erase) {
  WindowRecord* r = Find(window);
  if (!r) return;
  const Size client = ClientSize(window);
  // Clipped first, so an area wholly outside the client posts nothing. {0, 0, 10, 10} followed by
  // {50, 0, 60, 10} leaves {0, 0, 60, 10} and a single paint message.
  const Rect area = Intersection(rect, Rect{0, 0, client.width, client.height});
  if (area.Empty()) return;
  r->update = Union(r->update, area);
  r->erase = r->erase || erase;
  if (!r->paint_posted) {
    r->paint_posted = true;
    Post(window, kPaintMessage);
  }
}

void InvalidateWindow(WindowId window, bool erase) {
  const Size client = ClientSize(window);
  InvalidateRect(window, Rect{0, 0, client.width, client.height}, erase);
}

void NotifyClientResized(WindowId window) {
  InvalidateWindow(window, true);
}

WindowId ActiveWindow() {
  return Backend()->FocusWindow();
}

Rect WindowRect(WindowId window) {
  return Find(window) ? Backend()->OuterRect(window) : Rect{};
}

Size ClientSize(WindowId window) {
  if (!Find(window)) return Size{};
  const Picture* p = Backend()->PictureOf(window);
  // The picture is the measure of the client area. Without one the size is zero, and invalidating
  // the window then does nothing.
  return p ? Size{p->width(), p->height()} : Size{};
}

SystemMetrics GetSystemMetrics() {
  return Backend()->Metrics();
}

Rect WorkArea() {
  return Backend()->WorkArea();
}

// ---- Messages

int64_t DispatchMessage(const Message& message) {
  WindowRecord* r = Find(message.window);
  if (!r) return 0;
  if (message.id == kPaintMessage) {
    // Cleared before the procedure runs, so an area invalidated during painting posts a new
    // message.
    r->paint_posted = false;
    // Served already (by UpdateWindow or an earlier paint cycle).
    if (r->update.Empty()) return 0;
  }
  const WindowProcedure procedure = r->procedure;
  return procedure(message, nullptr);
}

bool TranslateMessage(const Message& message) {
  // The character the key types comes with the message itself. Keys without one, such as F5 in the
  // tests, and messages other than key downs give false and queue nothing.
  const std::optional<uint8_t> typed = TypedCharacterOf(message);
  if ((message.id != kKeyDownMessage && message.id != kSysKeyDownMessage) || !typed) {
    return false;
  }
  Message character;
  character.window = message.window;
  character.id = message.id == kKeyDownMessage ? kCharMessage : kSysCharMessage;
  character.wparam = *typed;
  // The key's flags and held keys, without the typed character.
  character.lparam = message.lparam & 0xFFFFFFFF;
  // The mask above drops the held keys along with the typed character, so they are put back by
  // themselves.
  if (const auto held = HeldKeysOf(message))
    character.lparam = WithHeldKeys(character.lparam, *held);
  // Put at the front of the queue, so the character comes ahead of input that was already waiting
  // behind its key.
  PostFirst(character);
  return true;
}

// Runs the procedure at once inside the caller and returns its answer. 0 also stands for a window
// that does not exist, so it cannot be told from an answer of 0.
int64_t SendMessage(WindowId window, uint32_t id, uint64_t wparam, int64_t lparam) {
  const WindowRecord* r = Find(window);
  if (!r) return 0;
  const WindowProcedure procedure = r->procedure;
  return procedure(Message{window, id, wparam, lparam, ClockMs()}, nullptr);
}

// ---- Fonts

std::optional<Font> Font::Create(const FontRequest& request) {
  // A cell larger than this cannot be made (the caller then draws with the
  // system font): the screen could not show it, and 80 x 25 such cells
  // would overflow the window's pixel sizes.
  if (request.height > kLargestFontPixels || request.height < -kLargestFontPixels ||
      request.width > kLargestFontPixels) {
    return std::nullopt;
  }
  const std::optional<int> id = Backend()->OpenFont(request);
  if (!id) return std::nullopt;
  return Font(*id);
}

Font::Font(Font&& other) noexcept : id_(other.id_) {
  // Id 0 means no font, so the destructor of the moved-from object closes nothing.
  other.id_ = 0;
}

Font& Font::operator=(Font&& other) noexcept {
  if (this != &other) {
    // The font held so far is closed before its id is overwritten, as nothing else would close it.
    if (id_ && System().backend) System().backend->CloseFont(id_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

Font::~Font() {
  // After the program's end the window system is gone, and its fonts with it.
  if (id_ && System().backend) System().backend->CloseFont(id_);
}

// ---- Drawing

Picture* Canvas::Target() const {
  // Asked anew for each drawing call, so a canvas that outlives its window draws nothing instead
  // of touching a picture that is gone.
  VideoBackend* backend = System().backend.get();
  return backend && Find(window_) ? backend->PictureOf(window_) : nullptr;
}

Canvas::Canvas(WindowId window) : window_(window) {
  // Called for its effect of starting the window system; the other methods look at the backend
  // without starting it.
  Backend();
}

Canvas::~Canvas() {
  VideoBackend* backend = System().backend.get();
  // One present for the bounding rectangle of everything drawn. It is left out when nothing was
  // drawn or the window has closed meanwhile.
  if (backend && !drawn_.Empty() && Find(window_)) backend->Present(window_, drawn_);
}

void Canvas::SelectFont(const Font* font) {
  // Only the id is kept, so the font has to live as long as the canvas draws with it.
  font_ = font ? font->id() : 0;
}

FontMetrics Canvas::Metrics() const {
  VideoBackend* backend = System().backend.get();
  return backend ? backend->MeasureFont(font_) : FontMetrics{};
}

void Canvas::SetColours(Colour text, Colour back) {
  text_ = text;
  back_ = back;
}

void Canvas::DrawText(Point at, std::string_view cp1252) {
  Picture* picture = Target();
  if (!picture || cp1252.empty()) return;
  VideoBackend* backend = System().backend.get();
  const FontMetrics m = backend->MeasureFont(font_);
  backend->DrawText(*picture, font_, at, cp1252, text_, back_);
  // Windows-1252 has one byte per character, so bytes count cells: "MMMM" at (100, 50) in a font
  // of 8 x 16 marks {100, 50, 132, 66}.
  const Rect run{at.x, at.y, at.x + m.average_width * static_cast<int>(cp1252.size()),
                 at.y + m.height};
  drawn_ = Union(drawn_, Intersection(run, picture->Bounds()));
}

void Canvas::CopyPixels(const Rect& from, Point to) {
  Picture* picture = Target();
  if (!picture) return;
  System().backend->CopyPixels(*picture, from, to);
  const Rect moved{to.x, to.y, to.x + from.Width(), to.y + from.Height()};
  drawn_ = Union(drawn_, Intersection(moved, picture->Bounds()));
}

void Canvas::Fill(const Rect& rect, Colour colour) {
  Picture* picture = Target();
  if (!picture) return;
  System().backend->Fill(*picture, rect, colour);
  drawn_ = Union(drawn_, Intersection(rect, picture->Bounds()));
}

void Canvas::CopyToBitmap(const Rect& from, Bitmap& bitmap, Point to) const {
  const Picture* picture = Target();
  if (!picture || !bitmap.picture_) return;
  // Cutting the source also moves the target. With from {-5, 0, 10, 10} and to (0, 0) the source
  // starts at 0, so it lands at x = 5 and each pixel keeps its place.
  const Rect source = Intersection(from, picture->Bounds());
  if (source.Empty()) return;
  Picture part(source.Width(), source.Height());
  // The negative offset brings the corner of the source to (0, 0) of the small picture, which then
  // holds just the wanted part.
  part.Paste(*picture, Point{-source.left, -source.top}, part.Bounds());
  bitmap.picture_->Paste(part, Point{to.x + source.left - from.left, to.y + source.top - from.top},
                         bitmap.picture_->Bounds());
}

void Canvas::StretchFromBitmap(const Bitmap& bitmap, const Rect& from, const Rect& to) {
  Picture* picture = Target();
  if (!picture || !bitmap.picture_) return;
  picture->Stretch(*bitmap.picture_, from, to);
  drawn_ = Union(drawn_, Intersection(to, picture->Bounds()));
}

std::optional<Colour> Canvas::PixelAt(Point at) const {
  const Picture* picture = Target();
  // Right and bottom are exclusive: in a picture 20 wide the last column is 19.
  if (!picture || at.x < 0 || at.y < 0 || at.x >= picture->width() || at.y >= picture->height()) {
    return std::nullopt;
  }
  return picture->At(at.x, at.y);
}

Bitmap::Bitmap(Size size) : picture_(std::make_unique<Picture>(size.width, size.height)) {}
Bitmap::Bitmap(Bitmap&& other) noexcept = default;
Bitmap& Bitmap::operator=(Bitmap&& other) noexcept = default;
Bitmap::~Bitmap() = default;

Size Bitmap::size() const {
  // A moved-from bitmap has no picture and answers with a zero size.
  return picture_ ? Size{picture_->width(), picture_->height()} : Size{};
}

std::optional<Colour> Bitmap::PixelAt(Point at) const {
  if (!picture_ || at.x < 0 || at.y < 0 || at.x >= picture_->width() ||
      at.y >= picture_->height()) {
    return std::nullopt;
  }
  return picture_->At(at.x, at.y);
}

PaintCycle::PaintCycle(WindowId window) : Canvas(window) {
  WindowRecord* r = Find(window);
  if (!r) return;
  update_ = r->update;
  const bool erase = r->erase;
  const Colour background = r->background;
  // Emptied as soon as it is taken over, so what is invalidated while this cycle draws is
  // collected for the next one.
  r->update = Rect{};
  r->erase = false;
  // Fill also notes the area as drawn, so the erased background is presented even if the procedure
  // draws nothing itself.
  if (erase) Fill(update_, background);
}

// ---- Caret

void CreateCaret(WindowId window, Size size) {
  DestroyCaret();
  if (!Find(window)) return;
  // Starts hidden at the client's origin; it needs SetCaretPosition and ShowCaret to appear where
  // it is wanted.
  System().caret = Caret{window, size, Point{}, false};
}

void SetCaretPosition(Point at) {
  std::optional<Caret>& caret = System().caret;
  if (!caret) return;
  // Presented twice, once before the move to clear the old place and once after it to show the new
  // one.
  if (caret->visible) PresentCaret();
  caret->at = at;
  if (caret->visible) PresentCaret();
}

void ShowCaret(WindowId window) {
  std::optional<Caret>& caret = System().caret;
  if (!caret || caret->window != window || caret->visible) return;
  caret->visible = true;
  PresentCaret();
}

void DestroyCaret() {
  std::optional<Caret>& caret = System().caret;
  if (!caret) return;
  const bool visible = caret->visible;
  // Copied because the caret is removed before its place is presented, so CurrentCaret no longer
  // reports it by then.
  const Caret old = *caret;
  caret.reset();
  if (visible && System().backend && Find(old.window)) {
    System().backend->Present(old.window, old.rect());
  }
}

std::optional<CaretState> CurrentCaret() {
  const std::optional<Caret>& caret = System().caret;
  if (!caret) return std::nullopt;
  return CaretState{caret->window, caret->rect(), caret->visible};
}

// ---- Clipboard

std::optional<ClipboardSession> ClipboardSession::Open(WindowId) {
  // The window argument is not used, and the result is always a session.
  Backend();
  ClipboardSession session;
  session.open_ = true;
  return session;
}

ClipboardSession::ClipboardSession(ClipboardSession&& other) noexcept
    : open_(other.open_), emptied_(other.emptied_), text_(std::move(other.text_)) {
  // A moved-from optional may still count as holding a text, so this flag is what keeps the old
  // session from writing to the clipboard as well.
  other.open_ = false;
}

ClipboardSession::~ClipboardSession() {
  if (!open_ || !System().backend) return;
  // The only write of a session. Emptied without a text it passes nullopt on, and a session that
  // did neither leaves the clipboard as it was.
  if (text_ || emptied_) System().backend->SetClipboardText(text_);
}

void ClipboardSession::Empty() {
  emptied_ = true;
  text_.reset();
}

void ClipboardSession::SetText(std::string_view cp1252) {
  // Ends at the first zero byte, so "ab\0cd" is kept as "ab". Without one, find gives npos and the
  // whole text is taken.
  text_ = std::string(cp1252.substr(0, cp1252.find('\0')));
}

std::optional<std::string> ReadClipboardText() {
  // Asks the backend directly, so a text set in a session that is still open is not seen yet.
  return Backend()->ClipboardText();
}

// ---- The rest

void MessageBeep() {
  Backend()->Beep();
}

void MirrorConsoleText(std::string_view cp1252) {
  Backend()->Mirror(cp1252);
}

bool ShowMessageBoxOnBackend(std::string_view cp1252_title, std::string_view cp1252_text) {
  // A message before any window system started (a tool's) is not a reason
  // to start one.
  VideoBackend* backend = System().backend.get();
  // False also when no backend exists, which tells the caller that no message was shown.
  return backend && backend->ShowMessageBox(cp1252_title, cp1252_text);
}

}  // namespace zb::platform
