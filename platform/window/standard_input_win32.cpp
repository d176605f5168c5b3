// Standard input has no poll on Windows: a thread of its own reads it, from
// the first Read on, and hands what it read over under a lock. The thread
// is never joined; it may be blocked in a read as the process ends, and the
// state it shares lives as long as either side.
#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/window/standard_input.h"

namespace zb::platform {
namespace {

struct Shared {
  std::mutex mutex;
  std::condition_variable changed;
  std::string bytes;
  bool ended = false;
  bool woken = false;
};

// A console gives UTF-16 characters, passed on as UTF-8; a pipe or a file
// gives its bytes as they are.
void ReadUntilEnd(HANDLE input, bool console, const std::shared_ptr<Shared>& shared) {
  for (;;) {
    std::string got;
    if (console) {
      wchar_t wide[128];
      DWORD n = 0;
      if (!ReadConsoleW(input, wide, 128, &n, nullptr) || n == 0) break;
      const int size =
          WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
      got.resize(static_cast<size_t>(std::max(0, size)));
      WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), got.data(), size, nullptr,
                          nullptr);
    } else {
      char buffer[256];
      DWORD n = 0;
      if (!ReadFile(input, buffer, sizeof buffer, &n, nullptr) || n == 0) break;
      got.assign(buffer, n);
    }
    const std::lock_guard lock(shared->mutex);
    shared->bytes += got;
    shared->changed.notify_all();
  }
  const std::lock_guard lock(shared->mutex);
  shared->ended = true;
  shared->changed.notify_all();
}

}  // namespace

struct StandardInput::State {
  HANDLE input = nullptr;
  bool console = false;
  bool gives_keys = false;
  bool reading = false;
  std::shared_ptr<Shared> shared = std::make_shared<Shared>();
};

StandardInput::StandardInput() : state_(std::make_unique<State>()) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return;
  DWORD mode = 0;
  state_->input = input;
  state_->console = GetConsoleMode(input, &mode) != 0;
  const DWORD type = GetFileType(input);
  // A character device other than a console is the null device.
  state_->gives_keys = state_->console || type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK;
}

StandardInput::~StandardInput() = default;

bool StandardInput::GivesKeys() const {
  return state_->gives_keys;
}

void StandardInput::Wake() {
  Shared& shared = *state_->shared;
  const std::lock_guard lock(shared.mutex);
  shared.woken = true;
  shared.changed.notify_all();
}

StandardInput::Result StandardInput::Read(bool wait, std::string& bytes) {
  if (!state_->gives_keys) return Result::kEnded;
  if (!state_->reading) {
    state_->reading = true;
    std::thread(ReadUntilEnd, state_->input, state_->console, state_->shared).detach();
  }
  Shared& shared = *state_->shared;
  std::unique_lock lock(shared.mutex);
  if (wait) {
    shared.changed.wait(lock,
                        [&] { return !shared.bytes.empty() || shared.ended || shared.woken; });
  }
  shared.woken = false;
  if (!shared.bytes.empty()) {
    bytes += shared.bytes;
    shared.bytes.clear();
    return Result::kBytes;
  }
  return shared.ended ? Result::kEnded : Result::kNothing;
}

}  // namespace zb::platform
