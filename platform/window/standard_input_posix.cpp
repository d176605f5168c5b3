/*
 * Read waits in a single poll on descriptor 0 and on a private pipe; Wake writes a byte to that
 * pipe, which ends the wait even when no input has come.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/window/standard_input.h"

namespace zb::platform {

struct StandardInput::State {
  bool gives_keys = false;
  int wake[2] = {-1, -1};
};

namespace {

bool StandardInputGivesKeys() {
  struct stat st {};
  if (fstat(0, &st) != 0) return false;
  return isatty(0) || S_ISFIFO(st.st_mode) || S_ISREG(st.st_mode);
}

}  // namespace

StandardInput::StandardInput() : state_(std::make_unique<State>()) {
  // Before the wake pipe: with standard input closed the pipe would
  // otherwise take its number.
  state_->gives_keys = StandardInputGivesKeys();
  // Non-blocking, so that the drain loop in Read stops once the pipe is empty. With both ends at
  // -1, Read polls descriptor 0 alone and Wake does nothing.
  if (pipe2(state_->wake, O_NONBLOCK | O_CLOEXEC) != 0) state_->wake[0] = state_->wake[1] = -1;
}

StandardInput::~StandardInput() {
  for (int fd : state_->wake) {
    if (fd >= 0) close(fd);
  }
}

bool StandardInput::GivesKeys() const {
  return state_->gives_keys;
}

void StandardInput::Wake() {
  if (state_->wake[1] >= 0) {
    const char b = 1;
    // A full pipe fails the write harmlessly: the bytes already in it end the wait.
    [[maybe_unused]] const ssize_t n = write(state_->wake[1], &b, 1);
  }
}

StandardInput::Result StandardInput::Read(bool wait, std::string& bytes) {
  const int wake = state_->wake[0];
  pollfd fds[2] = {{0, POLLIN, 0}, {wake, POLLIN, 0}};
  const int ready = poll(fds, wake >= 0 ? 2 : 1, wait ? -1 : 0);
  if (ready <= 0) return Result::kNothing;
  if (wake >= 0 && (fds[1].revents & POLLIN)) {
    char drain[64];
    // Takes every queued byte, so three Wakes before a Read cut short one wait, not three.
    while (read(wake, drain, sizeof drain) > 0) {
    }
  }
  // A pipe whose writer has closed may report POLLHUP without POLLIN; the read below then returns
  // 0, which gives kEnded.
  if (!(fds[0].revents & (POLLIN | POLLHUP))) return Result::kNothing;
  char buffer[256];
  const ssize_t n = read(0, buffer, sizeof buffer);
  if (n <= 0) return Result::kEnded;
  bytes.append(buffer, static_cast<size_t>(n));
  return Result::kBytes;
}

}  // namespace zb::platform
