// A speech-dispatcher of a test's own that loads sd_zelbar: configuration,
// socket, pid file and logs in a temporary folder, AddModule naming the
// built module and a configuration of its own, never spawned by a client.
// The module records its sound into a file (ZELBAR_AUDIO in the daemon's
// environment, which the module inherits). Stopped by its pid when the
// object goes.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/temp_folder.h"

extern char** environ;

namespace zb::testing {

class PrivateModuleDispatcher {
 public:
  // Empty when the daemon is not installed or may not be run, so a test can find out before it
  // builds one.
  static std::string Program() {
    return ::access("/usr/bin/speech-dispatcher", X_OK) == 0 ? "/usr/bin/speech-dispatcher" : "";
  }

  PrivateModuleDispatcher(const TempFolder& dir, const std::string& module,
                          const std::filesystem::path& record)
      : dir_(dir.path() / "speechd") {
    // ofstream creates no folders, so these come before the files.
    std::filesystem::create_directories(dir_ / "config" / "modules");
    std::filesystem::create_directories(dir_ / "log");
    const auto module_config = dir_ / "zelbar.conf";
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the daemon starts.
    std::ofstream(module_config) << "ZelbarAudio \"own\"\n";
    std::ofstream(dir_ / "config" / "speechd.conf")
        << "LogLevel 3\nDisableAutoSpawn\nAudioOutputMethod \"alsa\"\nAudioALSADevice \"null\"\n"
        << "AddModule \"zelbar\" \"" << module << "\" \"" << module_config.string() << "\"\n"
        << "DefaultModule \"zelbar\"\n";
    socket_ = dir_ / "socket";
    pid_file_ = dir_ / "pid";
    // With -d the daemon detaches from the process started here, and -t 60 lets it end by itself
    // after 60 seconds without clients, even if the test dies before stopping it.
    const std::vector<std::string> args = {Program(), "-d",
                                           "-C",      (dir_ / "config").string(),
                                           "-S",      socket_.string(),
                                           "-P",      pid_file_.string(),
                                           "-L",      (dir_ / "log").string(),
                                           "-t",      "60"};
    std::vector<char*> argv;
    // posix_spawn wants char* but does not change the strings, hence the const_cast.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envs;
    for (char** e = environ; *e; ++e) {
      // With two entries of one name, which of them the module gets would be uncertain, so the
      // inherited one is left out.
      if (!std::string_view(*e).starts_with("ZELBAR_AUDIO=")) envs.emplace_back(*e);
    }
    envs.push_back("ZELBAR_AUDIO=record:" + record.string());
    std::vector<char*> envp;
    // Taken after the last push_back: growing envs could move its strings and leave these pointers
    // dangling.
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = (dir_ / "daemon.out").string();
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the opening of 1, so that errors land in the same daemon.out.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t starter = 0;
    const int spawned =
        posix_spawn(&starter, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      why_ = "speech-dispatcher could not be started";
      return;
    }
    // Reaps the starting process, whose pid is not the daemon's. Its status is not looked at: the
    // pid file and the socket decide whether the start succeeded.
    int status = 0;
    ::waitpid(starter, &status, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
      pid_ = ReadPid();
      // A pid alone is not enough, since clients need the socket. Returning here leaves why_
      // empty, which means success.
      if (pid_ > 0 && std::filesystem::exists(socket_)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    why_ = "speech-dispatcher did not open its socket in time";
  }

  ~PrivateModuleDispatcher() {
    // Read again because a slow daemon may have written its pid after the constructor gave up. If
    // the file is gone or empty, the pid known before is kept.
    if (const pid_t now = ReadPid(); now > 0) pid_ = now;
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The daemon is not a child of the test, so waitpid cannot be used; signal 0 sends nothing and
    // just asks whether the process exists. After 5 seconds SIGKILL ends it.
    while (std::chrono::steady_clock::now() < deadline && ::kill(pid_, 0) == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (::kill(pid_, 0) == 0) ::kill(pid_, SIGKILL);
  }
  PrivateModuleDispatcher(const PrivateModuleDispatcher&) = delete;
  PrivateModuleDispatcher& operator=(const PrivateModuleDispatcher&) = delete;

  const std::string& Why() const { return why_; }
  // The form in which speech-dispatcher clients take an address from SPEECHD_ADDRESS.
  std::string Address() const { return "unix_socket:" + socket_.string(); }

 private:
  // Answers 0 when the file is missing or still empty, which callers take as no daemon yet.
  pid_t ReadPid() const {
    std::ifstream in(pid_file_);
    long pid = 0;
    in >> pid;
    return static_cast<pid_t>(pid);
  }

  // Just the path is kept; the folder belongs to the caller and must stay in place while the
  // daemon runs.
  std::filesystem::path dir_;
  std::filesystem::path socket_;
  std::filesystem::path pid_file_;
  pid_t pid_ = 0;
  std::string why_;
};

}  // namespace zb::testing
