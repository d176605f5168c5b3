// A built program run in a pseudo-terminal of its own, as a user at a text
// console or over SSH runs it: its screen read through a small terminal
// emulator, keys written as a terminal sends them, the terminal resized,
// and the terminal's modes read after the program has ended.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/testing/terminal_emulator.h"

extern char** environ;

namespace zb::testing {

class PtySession {
 public:
  PtySession(int columns, int rows) : screen_(columns, rows) {}
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  ~PtySession() {
    if (pid_ > 0 && !exit_status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (int fd : {master_, slave_, err_}) {
      if (fd >= 0) close(fd);
    }
  }

  // Starts the program with the environment's variables, less any of ours
  // and the display's, plus env; answers why not, empty when it runs.
  // With errors_on_terminal, standard error is the terminal too, as in a
  // user's shell; else a pipe the test reads (errors()).
  std::string Start(const std::string& program, const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& env,
                    bool errors_on_terminal = false) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(screen_.columns());
    ws.ws_row = static_cast<unsigned short>(screen_.rows());
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return "no pseudo-terminal";
    tcgetattr(slave_, &before_);
    int err[2];
    if (pipe(err) != 0) return "no pipe";
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
      const std::string var = *e;
      const std::string name = var.substr(0, var.find('='));
      if (name.rfind("ZELBAR_", 0) == 0 || name == "DISPLAY" || name == "WAYLAND_DISPLAY") continue;
      if (env.count(name)) continue;
      vars.push_back(var);
    }
    for (const auto& [name, value] : env) vars.push_back(name + "=" + value);
    pid_ = fork();
    if (pid_ < 0) return "no fork";
    if (pid_ == 0) {
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      dup2(slave_, 0);
      dup2(slave_, 1);
      dup2(errors_on_terminal ? slave_ : err[1], 2);
      close(master_);
      close(slave_);
      close(err[0]);
      close(err[1]);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      std::vector<char*> envp;
      for (std::string& v : vars) envp.push_back(v.data());
      envp.push_back(nullptr);
      execve(program.c_str(), argv.data(), envp.data());
      _exit(127);
    }
    close(err[1]);
    err_ = err[0];
    fcntl(master_, F_SETFL, O_NONBLOCK);
    fcntl(err_, F_SETFL, O_NONBLOCK);
    return {};
  }

  // Reads what the program wrote until the condition holds, the program
  // ends or a minute passes; answers whether the condition held.
  bool WaitFor(const std::function<bool(const TerminalEmulator&)>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      Drain(50);
      if (condition(screen_)) return true;
      if (CheckExit()) {
        Drain(0);
        return condition(screen_);
      }
    }
    return false;
  }
  bool WaitForText(const std::string& text) {
    return WaitFor([&](const TerminalEmulator& t) { return t.FindRow(text) >= 0; });
  }

  // Waits for the program to end (at most a minute); its wait status.
  std::optional<int> WaitForExit() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!CheckExit() && std::chrono::steady_clock::now() < deadline) Drain(50);
    Drain(0);
    return exit_status_;
  }
  std::optional<int> ExitCode() const {
    if (!exit_status_ || !WIFEXITED(*exit_status_)) return std::nullopt;
    return WEXITSTATUS(*exit_status_);
  }

  void Type(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
  }

  // The terminal gets a new size (the program hears of it by SIGWINCH).
  void Resize(int columns, int rows) {
    screen_.Resize(columns, rows);
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &ws);
  }

  void Signal(int signal_number) { kill(pid_, signal_number); }

  const TerminalEmulator& screen() const { return screen_; }
  const std::string& output() const { return output_; }
  const std::string& errors() const { return errors_; }
  // The terminal's modes before the program started, and now.
  const termios& modes_before() const { return before_; }
  termios modes_now() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }

 private:
  void Drain(int wait_ms) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {err_, POLLIN, 0}};
    poll(fds, 2, wait_ms);
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      output_.append(buffer, static_cast<size_t>(n));
      screen_.Feed(std::string_view(buffer, static_cast<size_t>(n)));
    }
    for (;;) {
      const ssize_t n = read(err_, buffer, sizeof buffer);
      if (n <= 0) break;
      errors_.append(buffer, static_cast<size_t>(n));
    }
  }

  bool CheckExit() {
    if (exit_status_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) exit_status_ = status;
    return exit_status_.has_value();
  }

  TerminalEmulator screen_;
  int master_ = -1;
  int slave_ = -1;
  int err_ = -1;
  pid_t pid_ = -1;
  termios before_{};
  std::optional<int> exit_status_;
  std::string output_;
  std::string errors_;
};

}  // namespace zb::testing
