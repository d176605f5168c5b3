#include "platform/window/clipboard_owner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace zb::platform {
namespace {

bool Named(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}

// Runs the helper with the text on its standard input; its output goes
// nowhere, so that the helper, which stays behind serving the selection,
// holds none of our pipes open (a caller reading our output would wait for
// it to end).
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
  // A helper that quits early must not end us with SIGPIPE.
  struct sigaction ignore {};
  struct sigaction old {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &old);
  bool written = true;
  while (!text.empty()) {
    const ssize_t n = write(fds[1], text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      written = false;
      break;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  close(fds[1]);
  sigaction(SIGPIPE, &old, nullptr);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
