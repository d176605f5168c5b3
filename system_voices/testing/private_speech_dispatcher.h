// A speech-dispatcher of a test's own: its configuration, socket, pid file
// and logs in a temporary folder, no sound card (the dummy module,
// espeak-ng on ALSA's null device, or the modules a test names), never
// spawned by a client. Started in
// the constructor, bounded in time, and stopped by its pid when the object
// goes; clients reach it through SPEECHD_ADDRESS.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/temp_folder.h"

extern char** environ;

namespace zb::testing {

class PrivateSpeechDispatcher {
 public:
  enum class Module { kDummy, kEspeakNg };

  // The daemon's program, or empty when it is not installed.
  static std::string Program() {
    for (const char* p : {"/usr/bin/speech-dispatcher", "/usr/local/bin/speech-dispatcher"}) {
      if (::access(p, X_OK) == 0) return p;
    }
    return "";
  }

  // What the daemon loads and the environment it runs in.
  struct Options {
    // speechd.conf lines naming the output modules and the default one.
    std::string modules;
    // NAME=VALUE entries added to (or replacing) the test's environment, for
    // the daemon and the modules it starts.
    std::vector<std::string> environment;
  };

  explicit PrivateSpeechDispatcher(const TempFolder& dir, Module module = Module::kDummy)
      : PrivateSpeechDispatcher(dir, OptionsFor(dir, module)) {}

  PrivateSpeechDispatcher(const TempFolder& dir, const Options& options)
      : dir_(dir.path() / "speechd") {
    const std::string program = Program();
    if (program.empty()) {
      why_ = "speech-dispatcher is not installed";
      return;
    }
    std::filesystem::create_directories(dir_ / "config" / "modules");
    std::filesystem::create_directories(dir_ / "log");
    std::ofstream config(dir_ / "config" / "speechd.conf");
    config << "LogLevel 3\n"
              "DisableAutoSpawn\n"
              "AudioOutputMethod \"alsa\"\n"
              "AudioALSADevice \"null\"\n"
           << options.modules;
    config.close();
    socket_ = dir_ / "socket";
    pid_file_ = dir_ / "pid";
    // -d makes it a daemon of its own; -t 60: it ends by itself a minute
    // after its last client, should this test die before stopping it.
    const std::vector<std::string> args = {program, "-d",
                                           "-C",    (dir_ / "config").string(),
                                           "-S",    socket_.string(),
                                           "-P",    pid_file_.string(),
                                           "-L",    (dir_ / "log").string(),
                                           "-t",    "60"};
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = (dir_ / "daemon.out").string();
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t starter = 0;
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
      const std::string_view entry(*e);
      const bool replaced = std::any_of(
          options.environment.begin(), options.environment.end(), [&](const std::string& mine) {
            return entry.substr(0, entry.find('=') + 1) == mine.substr(0, mine.find('=') + 1);
          });
      if (!replaced) environment.emplace_back(entry);
    }
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    const int spawned =
        posix_spawn(&starter, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      why_ = "speech-dispatcher could not be started";
      return;
    }
    // The starter forks the daemon and ends; the daemon writes its pid and
    // opens its socket within about a second.
    int status = 0;
    ::waitpid(starter, &status, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The pid file may first hold the pid of the process that forked the
    // daemon: it is read again until the socket is there.
    while (std::chrono::steady_clock::now() < deadline) {
      const bool listening = std::filesystem::exists(socket_);
      pid_ = ReadPid();
      // The process that forked the daemon may have written the file first
      // and be gone already: only a live pid is the daemon's.
      if (pid_ > 0 && listening && Alive(pid_)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (pid_ <= 0 || !std::filesystem::exists(socket_)) {
      why_ = "speech-dispatcher did not open its socket in time";
      return;
    }
    ::setenv("SPEECHD_ADDRESS", Address().c_str(), 1);
  }

  ~PrivateSpeechDispatcher() { Stop(); }
  PrivateSpeechDispatcher(const PrivateSpeechDispatcher&) = delete;
  PrivateSpeechDispatcher& operator=(const PrivateSpeechDispatcher&) = delete;

  // Empty when it runs; else why not.
  const std::string& Why() const { return why_; }
  // Where clients reach it, as SPEECHD_ADDRESS names it.
  std::string Address() const { return "unix_socket:" + socket_.string(); }
  // The daemon's pid, as its pid file says now.
  pid_t Pid() const {
    const pid_t now = ReadPid();
    return now > 0 && Alive(now) ? now : pid_;
  }

  // Ends the daemon by its pid: asked first, killed after five seconds.
  void Stop() {
    if (const pid_t now = ReadPid(); now > 0) pid_ = now;
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline && Alive(pid_)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (Alive(pid_)) ::kill(pid_, SIGKILL);
    pid_ = 0;
  }

 private:
  // The dummy module (BEGIN, then END about 25 ms later), or espeak-ng.
  static Options OptionsFor(const TempFolder& dir, Module module) {
    const std::filesystem::path modules = dir.path() / "speechd" / "config" / "modules";
    std::filesystem::create_directories(modules);
    if (module == Module::kEspeakNg) {
      std::ofstream(modules / "espeak-ng.conf") << "";
      return {
          "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
          "DefaultModule \"espeak-ng\"\n",
          {}};
    }
    std::ofstream(modules / "dummy.conf") << "";
    return {"AddModule \"dummy\" \"sd_dummy\" \"dummy.conf\"\nDefaultModule \"dummy\"\n", {}};
  }

  // Running, and not only a process that has ended and waits to be reaped
  // (it is not this process's child).
  static bool Alive(pid_t pid) {
    if (::kill(pid, 0) != 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    std::string state;
    stat >> field >> field >> state;  // pid, (name), state; names have no blanks here
    return state != "Z";
  }

  pid_t ReadPid() const {
    std::ifstream in(pid_file_);
    long pid = 0;
    in >> pid;
    return static_cast<pid_t>(pid);
  }

  std::filesystem::path dir_;
  std::filesystem::path socket_;
  std::filesystem::path pid_file_;
  pid_t pid_ = 0;
  std::string why_;
};

}  // namespace zb::testing
