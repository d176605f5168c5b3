#include "platform/window/clipboard_owner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

extern char** environ;

namespace zb::platform {
namespace {

bool Named(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}

// A helper takes its text and hands the selection to a process of its own
// in a few milliseconds; one that has not done so by then is stuck.
constexpr auto kHelperTime = std::chrono::seconds(3);

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Writes text to a non-blocking pipe until the deadline; false when the
// reader went away or did not take it all in time.
bool WriteBefore(int fd, std::string_view text, Clock::time_point deadline) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n > 0) {
      text.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    pollfd p{fd, POLLOUT, 0};
    const int left = MillisecondsLeft(deadline);
    if (left == 0) return false;
    if (poll(&p, 1, left) < 0 && errno != EINTR) return false;
  }
  return true;
}

// The helper's exit status once it ends before the deadline. A helper still
// running then is ended (it is our own child) so that it can neither take
// the selection later from the window system's copy nor outlive us stuck.
std::optional<int> StatusBefore(pid_t pid, Clock::time_point deadline) {
  int status = 0;
  while (true) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return status;
    if (done < 0 && errno != EINTR) return std::nullopt;
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return std::nullopt;
}

// Runs the helper with the text on its standard input; its output goes
// nowhere, so that the helper, which stays behind serving the selection,
// holds none of our pipes open (a caller reading our output would wait for
// it to end). Neither the write nor the wait for the helper outlasts
// kHelperTime.
bool RunWithInput(std::vector<const char*> argv, std::string_view text) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr,
                                   const_cast<char* const*>(argv.data()), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  if (spawned != 0) {
    close(fds[1]);
    return false;
  }
  const Clock::time_point deadline = Clock::now() + kHelperTime;
  // A helper that quits early must not end us with SIGPIPE.
  struct sigaction ignore {};
  struct sigaction old {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &old);
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  const bool written = WriteBefore(fds[1], text, deadline);
  close(fds[1]);
  sigaction(SIGPIPE, &old, nullptr);
  const std::optional<int> status = StatusBefore(pid, deadline);
  return written && status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

}  // namespace

bool HandToClipboardOwner(std::string_view utf8) {
  if (Named("WAYLAND_DISPLAY") &&
      RunWithInput({"wl-copy", "--type", "text/plain;charset=utf-8"}, utf8)) {
    return true;
  }
  return Named("DISPLAY") && RunWithInput({"xclip", "-selection", "clipboard", "-in"}, utf8);
}

}  // namespace zb::platform
