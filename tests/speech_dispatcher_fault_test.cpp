// vozaviv and zelbar say speaking through speech-dispatcher (TIPOSAPI=4)
// when the service fails them: a socket that takes the connection and never
// answers, a service frozen with SIGSTOP, a service ended in the middle of
// the speech. Each run ends, speaks with the program's own voice into the
// record device when the service is no use from the start, and says what
// happened in one line on standard error.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "system_voices/testing/private_speech_dispatcher.h"
#include "tests/program_runner.h"
#include "tests/temp_folder.h"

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

}  // namespace
}  // namespace zb::testing
