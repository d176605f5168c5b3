// vozaviv and zelbar say speaking through speech-dispatcher (TIPOSAPI=4)
// when the service fails them: a socket that takes the connection and never
// answers, a service frozen with SIGSTOP, a service ended in the middle of
// the speech. Each run ends, speaks with the program's own voice into the
// record device when the service is no use from the start, and says what
// happened in one line on standard error. And the user's own service, which
// a run on the real clock starts when none is running: one the run started
// is gone after it, one already running is left running.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/testing/environment.h"
#include "system_voices/testing/private_speech_dispatcher.h"
#include "tests/program_runner.h"
#include "tests/pty_session.h"
#include "tests/temp_folder.h"

extern char** environ;

namespace zb::testing {
namespace {

namespace fs = std::filesystem;

// A socket that takes connections and never reads nor answers.
class MuteSocket {
 public:
  explicit MuteSocket(const fs::path& path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    const std::string name = path.string();
    std::copy(name.begin(), name.end(), at.sun_path);
    bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 &&
             ::listen(fd_, 16) == 0;
  }
  ~MuteSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  MuteSocket(const MuteSocket&) = delete;
  MuteSocket& operator=(const MuteSocket&) = delete;
  bool bound() const { return bound_; }

 private:
  int fd_ = -1;
  bool bound_ = false;
};

size_t Lines(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

class SpeechDispatcherFaults : public ::testing::Test {
 protected:
  SpeechDispatcherFaults() {
    std::string ini = ReadBytes(BuildDir() + "/data/windows/ZELBAR.INI");
    SetIni(ini, "SAPI", "S");
    SetIni(ini, "TIPOSAPI", "4");
    dir_.Write("win/ZELBAR.INI", ini);
  }

  static void SetIni(std::string& ini, const std::string& key, const std::string& value) {
    const size_t at = ini.find("\n" + key + "=");
    ASSERT_NE(at, std::string::npos) << key;
    const size_t end = ini.find_first_of("\r\n", at + 1);
    ini.replace(at + 1, end - at - 1, key + "=" + value);
  }

  std::map<std::string, std::string> Env(const std::string& socket) const {
    return {{"ZELBAR_WINDIR", (dir_ / "win").string()},
            {"ZELBAR_AUDIO", "record:" + (dir_ / "out.wav").string()},
            {"ZELBAR_CLIPBOARD", (dir_ / "clipboard.txt").string()},
            {"ZELBAR_TIME", "10:30:15.250"},
            {"SPEECHD_ADDRESS", "unix_socket:" + socket}};
  }

  // Sound blocks the program's own voice put on the record device.
  size_t BlocksHeard() const { return Lines(ReadBytes(dir_ / "out.wav.log")); }

  // A run that gave up on the service: ended normally, its own voice heard,
  // one line on standard error naming the service.
  void ExpectOwnVoiceAfterOneLine(const ProgramResult& r) {
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_GT(BlocksHeard(), 0u);
    EXPECT_EQ(Lines(r.err), 1u) << r.err;
    EXPECT_NE(r.err.find("speech-dispatcher did not answer"), std::string::npos) << r.err;
  }

  TempFolder dir_;
};

TEST_F(SpeechDispatcherFaults, ASocketThatNeverAnswersIsGivenUp) {
  const MuteSocket mute(dir_ / "mute.sock");
  ASSERT_TRUE(mute.bound());
  const ProgramResult say =
      RunProgram("zelbar", {"say", "Ol\xC3\xA1, mundo"}, Env((dir_ / "mute.sock").string()));
  ExpectOwnVoiceAfterOneLine(say);
  fs::remove(dir_ / "out.wav.log");
  const ProgramResult vozaviv = RunProgram("vozaviv", {"1"}, Env((dir_ / "mute.sock").string()));
  ExpectOwnVoiceAfterOneLine(vozaviv);
  EXPECT_TRUE(ReadBytes(dir_ / "clipboard.txt").starts_with("ASSIM FALOU O VOZAVIV\r\n"));
}

TEST_F(SpeechDispatcherFaults, AFrozenServiceIsGivenUp) {
  if (PrivateSpeechDispatcher::Program().empty()) GTEST_SKIP() << "no speech-dispatcher";
  PrivateSpeechDispatcher daemon(dir_);
  ASSERT_EQ(daemon.Why(), "");
  const std::string socket = (dir_ / "speechd" / "socket").string();
  ASSERT_EQ(::kill(daemon.Pid(), SIGSTOP), 0);
  const ProgramResult say = RunProgram("zelbar", {"say", "Ol\xC3\xA1, mundo"}, Env(socket));
  fs::remove(dir_ / "out.wav.log");
  const ProgramResult vozaviv = RunProgram("vozaviv", {"1"}, Env(socket));
  ::kill(daemon.Pid(), SIGCONT);
  ExpectOwnVoiceAfterOneLine(vozaviv);
  EXPECT_EQ(say.exit_code, 0) << say.err;
  EXPECT_EQ(Lines(say.err), 1u) << say.err;
}

// The service ends while texts are queued at it: the writes to its socket
// fail (SIGPIPE must not end the program), the queued texts are given up,
// and the run ends with one line saying so, or none when the service had
// already said everything.
TEST_F(SpeechDispatcherFaults, AServiceEndedMidSpeechEndsTheRunNormally) {
  if (PrivateSpeechDispatcher::Program().empty()) GTEST_SKIP() << "no speech-dispatcher";
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Esta frase longa \xC3\xA9 lida devagar pela voz. ";
  for (const int after_ms : {300, 1500, 3000}) {
    PrivateSpeechDispatcher daemon(dir_, PrivateSpeechDispatcher::Module::kEspeakNg);
    ASSERT_EQ(daemon.Why(), "");
    const pid_t pid = daemon.Pid();
    std::thread killer([pid, after_ms] {
      std::this_thread::sleep_for(std::chrono::milliseconds(after_ms));
      ::kill(pid, SIGKILL);
    });
    const ProgramResult r =
        RunProgram("zelbar", {"say", text}, Env((dir_ / "speechd" / "socket").string()));
    killer.join();
    EXPECT_EQ(r.exit_code, 0) << after_ms << " ms: " << r.err;
    EXPECT_LE(Lines(r.err), 1u) << after_ms << " ms: " << r.err;
  }
}

// The speech-dispatcher processes whose environment names runtime as their
// XDG_RUNTIME_DIR: the services of that runtime folder (the user's own
// service is found there), never a test's private one.
std::vector<pid_t> ServicesOf(const fs::path& runtime) {
  std::vector<pid_t> found;
  const std::string wanted = "XDG_RUNTIME_DIR=" + runtime.string();
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string field;
    std::string command;
    std::string state;
    stat >> field >> command >> state;  // pid, (name cut to 15 bytes), state
    if (command != "(speech-dispatch)") continue;
    if (state == "Z") continue;  // ended, waiting to be reaped
    std::ifstream in(entry.path() / "environ", std::ios::binary);
    const std::string environment{std::istreambuf_iterator<char>(in), {}};
    size_t at = 0;
    while (at < environment.size()) {
      const size_t end = std::min(environment.find('\0', at), environment.size());
      if (environment.compare(at, end - at, wanted) == 0) {
        found.push_back(static_cast<pid_t>(std::stol(name)));
        break;
      }
      at = end + 1;
    }
  }
  return found;
}

// A runtime folder of the test's own, where vozaviv finds the user's own
// service, and a configuration folder whose speechd.conf such a service
// reads: the dummy module, no sound card, and no idle timeout of its own
// (Timeout 0, as a user may have set it), so that only the program can
// make a service it started go away. vozaviv runs on a terminal: a run on
// the real clock starts the service when none is running (a headless run
// never does).
class UsersOwnService : public SpeechDispatcherFaults {
 protected:
  UsersOwnService() {
    UnsetEnv("SPEECHD_ADDRESS");
    fs::create_directories(Runtime());
    fs::permissions(Runtime(), fs::perms::owner_all, fs::perm_options::replace);
    dir_.Write("config/speech-dispatcher/speechd.conf",
               "LogLevel 3\n"
               "Timeout 0\n"
               "AudioOutputMethod \"alsa\"\n"
               "AudioALSADevice \"null\"\n"
               "AddModule \"dummy\" \"sd_dummy\" \"dummy.conf\"\n"
               "DefaultModule \"dummy\"\n");
    dir_.Write("config/speech-dispatcher/modules/dummy.conf", "");
  }

  ~UsersOwnService() override {
    UnsetEnv("SPEECHD_ADDRESS");
    // Whatever a failed case left running in the runtime folder.
    for (const pid_t pid : ServicesOf(Runtime())) ::kill(pid, SIGKILL);
  }

  fs::path Runtime() const { return dir_ / "runtime"; }
  fs::path Socket() const { return Runtime() / "speech-dispatcher" / "speechd.sock"; }

  std::map<std::string, std::string> TerminalEnv() const {
    return {{"ZELBAR_VIDEO", "terminal"},
            {"ZELBAR_AUDIO", "null"},
            {"ZELBAR_TIME", "10:30:15.250"},
            {"ZELBAR_WINDIR", (dir_ / "win").string()},
            {"XDG_RUNTIME_DIR", Runtime().string()},
            {"XDG_CONFIG_HOME", (dir_ / "config").string()}};
  }

  // vozaviv 1 to its end; it must have spoken through the service (no line
  // about it on standard error).
  void RunVozaviv() {
    PtySession pty(80, 25);
    ASSERT_EQ(pty.Start(BuildDir() + "/bin/vozaviv", {"1"}, TerminalEnv()), "");
    ASSERT_TRUE(pty.WaitForExit());
    EXPECT_EQ(pty.ExitCode(), 0) << pty.errors();
    EXPECT_EQ(pty.errors().find("speech-dispatcher"), std::string::npos) << pty.errors();
  }

  // The user's service started as another client starts it, before the run.
  pid_t StartServiceAsAnotherClient() {
    const std::string program = PrivateSpeechDispatcher::Program();
    std::vector<std::string> args = {program, "--spawn"};
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
      const std::string_view entry(*e);
      if (!entry.starts_with("XDG_RUNTIME_DIR=") && !entry.starts_with("XDG_CONFIG_HOME=")) {
        environment.emplace_back(entry);
      }
    }
    environment.push_back("XDG_RUNTIME_DIR=" + Runtime().string());
    environment.push_back("XDG_CONFIG_HOME=" + (dir_ / "config").string());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {0, 1, 2}) {
      posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    pid_t starter = 0;
    const int spawned =
        posix_spawn(&starter, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return 0;
    int status = 0;
    ::waitpid(starter, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
    const std::vector<pid_t> running = ServicesOf(Runtime());
    return running.size() == 1 ? running.front() : 0;
  }

  // Polls, at most a bounded while, until no service of the runtime folder
  // is running; answers whether none is.
  bool NoServiceWithin(std::chrono::seconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ServicesOf(Runtime()).empty()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }
};

TEST_F(UsersOwnService, OneTheRunStartedIsGoneAfterIt) {
  if (PrivateSpeechDispatcher::Program().empty()) GTEST_SKIP() << "no speech-dispatcher";
  ASSERT_TRUE(ServicesOf(Runtime()).empty());
  ASSERT_FALSE(fs::exists(Socket()));
  ASSERT_NO_FATAL_FAILURE(RunVozaviv());
  // The service was started in the runtime folder (its socket stays).
  EXPECT_TRUE(fs::exists(Socket()));
  EXPECT_TRUE(NoServiceWithin(std::chrono::seconds(15)));
}

// A service already running when the run starts is the user's or another
// client's: after the run it is the same process, still running, and the
// run started no service of its own beside it.
TEST_F(UsersOwnService, OneAlreadyRunningIsLeftRunning) {
  if (PrivateSpeechDispatcher::Program().empty()) GTEST_SKIP() << "no speech-dispatcher";
  enum class Where { kAtServiceAddress, kInTheRuntimeFolder };
  for (const Where where : {Where::kAtServiceAddress, Where::kInTheRuntimeFolder}) {
    SCOPED_TRACE(where == Where::kAtServiceAddress ? "at SPEECHD_ADDRESS"
                                                   : "in the runtime folder");
    std::unique_ptr<PrivateSpeechDispatcher> daemon;
    pid_t pid = 0;
    if (where == Where::kAtServiceAddress) {
      daemon = std::make_unique<PrivateSpeechDispatcher>(dir_);  // sets SPEECHD_ADDRESS
      ASSERT_EQ(daemon->Why(), "");
      pid = daemon->Pid();
    } else {
      pid = StartServiceAsAnotherClient();
    }
    ASSERT_GT(pid, 0);
    const std::vector<pid_t> before = ServicesOf(Runtime());
    ASSERT_NO_FATAL_FAILURE(RunVozaviv());
    EXPECT_EQ(::kill(pid, 0), 0);
    EXPECT_EQ(ServicesOf(Runtime()), before);
    if (daemon) {
      EXPECT_EQ(daemon->Pid(), pid);
      daemon.reset();
      UnsetEnv("SPEECHD_ADDRESS");
    } else {
      ::kill(pid, SIGTERM);
      EXPECT_TRUE(NoServiceWithin(std::chrono::seconds(5)));
    }
  }
}

}  // namespace
}  // namespace zb::testing
