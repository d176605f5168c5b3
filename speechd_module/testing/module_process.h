// sd_zelbar run as speech-dispatcher runs it, for tests: its standard input
// and output are pipes the test writes protocol lines to and reads replies
// and events from; every read is bounded in time.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace zb::testing {

class ModuleProcess {
 public:
  // env is added to the environment; ZELBAR_AUDIO should name a device.
  ModuleProcess(const std::string& program, const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env) {
    int in[2], out[2];
    // On failure pid_ stays 0, so Started() answers false.
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) {
      const std::string entry(*e);
      const std::string name = entry.substr(0, entry.find('='));
      // Inherited entries that env names are dropped, so the child sees one value for each. HOME
      // and XDG_CONFIG_HOME are dropped too, which keeps the user's own configuration out of the
      // test unless env sets them.
      if (!env.contains(name) && name != "HOME" && name != "XDG_CONFIG_HOME") envs.push_back(entry);
    }
    for (const auto& [k, v] : env) envs.push_back(k + "=" + v);
    std::vector<char*> envp;
    // These pointers lead into the strings of envs, which must not grow or go away before
    // posix_spawn has returned.
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // If the child kept the writing end of its own input, it would not see the end of input when
    // Wait closes to_.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
      // posix_spawn may leave pid_ unspecified when it fails; 0 marks that there is nothing to
      // kill or wait for.
      pid_ = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    // With the parent's copy of out[1] closed above, reading from_ comes to an end once the module
    // has gone.
    from_ = out[0];
  }
  // Kills without asking, so a test that failed midway does not hang here; waitpid then removes
  // the zombie. After Wait both pid_ and to_ are unset and are passed over.
  ~ModuleProcess() {
    if (to_ >= 0) ::close(to_);
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (from_ >= 0) ::close(from_);
  }
  ModuleProcess(const ModuleProcess&) = delete;
  ModuleProcess& operator=(const ModuleProcess&) = delete;

  bool Started() const { return pid_ > 0; }

  void Send(const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
      // A pipe may take just part of the text, so writing goes on from at.
      const ssize_t n = ::write(to_, text.data() + at, text.size() - at);
      if (n <= 0) return;
      at += static_cast<size_t>(n);
    }
  }

  // Lines until one of lasts (included), or the output's end, or the time
  // runs out.
  std::vector<std::string> ReadUntil(const std::vector<std::string>& lasts,
                                     std::chrono::seconds limit = std::chrono::seconds(60)) {
    std::vector<std::string> lines;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      // Complete lines already received are handed out before the clock is looked at, so a passed
      // deadline does not lose them. What follows the matching line stays in pending_ for the next
      // call.
      const size_t end = pending_.find('\n');
      if (end != std::string::npos) {
        lines.push_back(pending_.substr(0, end));
        pending_.erase(0, end + 1);
        for (const std::string& last : lasts) {
          if (lines.back() == last) return lines;
        }
        continue;
      }
      // Worked out anew before each poll, so limit covers the whole call and not each read.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return lines;
      pollfd p{from_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return lines;
      char buffer[65536];
      const ssize_t n = ::read(from_, buffer, sizeof buffer);
      // End of output or an error; an unfinished line stays in pending_ and is not returned.
      if (n <= 0) return lines;
      pending_.append(buffer, static_cast<size_t>(n));
    }
  }

  // Closes standard input and answers the exit code.
  int Wait() {
    ::close(to_);
    to_ = -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // The pid is free for reuse once waited for, so the destructor must not signal it.
    pid_ = 0;
    // -1 stands for a module that a signal ended.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = 0;
  int to_ = -1;
  int from_ = -1;
  std::string pending_;
};

}  // namespace zb::testing
