// sd_zelbar under a real speech-dispatcher: a private one started in a
// temporary folder with AddModule naming the built module, its sound in our
// module's record device (ZELBAR_AUDIO, which the module inherits, makes it
// decline the server's audio), spoken to with spd-say.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "speechd_module/protocol_writer.h"
#include "system_voices/testing/private_speech_dispatcher.h"
#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::speechd {
namespace {

using zb::testing::PrivateSpeechDispatcher;
using zb::testing::TempFolder;

double RecordedSeconds(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size < 44) return 0;
  return static_cast<double>(size - 44) / (2.0 * kModuleSampleRate);
}

class SpeechDispatcherModule : public ::testing::Test {
 protected:
  void SetUp() override {
    if (PrivateSpeechDispatcher::Program().empty()) GTEST_SKIP() << "no speech-dispatcher";
    // The built module with a configuration of its own, recording its sound
    // (ZELBAR_AUDIO reaches it through the daemon's environment).
    const std::filesystem::path config = dir_ / "zelbar.conf";
    std::ofstream(config) << "ZelbarAudio \"own\"\n";
    const std::string module = zb::testing::BuildDir() + "/bin/sd_zelbar";
    daemon_ = std::make_unique<PrivateSpeechDispatcher>(
        dir_,
        PrivateSpeechDispatcher::Options{"AddModule \"zelbar\" \"" + module + "\" \"" +
                                             config.string() + "\"\nDefaultModule \"zelbar\"\n",
                                         {"ZELBAR_AUDIO=record:" + record_.string()}});
    ASSERT_EQ(daemon_->Why(), "");
  }

  // spd-say against the private daemon.
  zb::testing::ProgramResult Say(const std::vector<std::string>& args) {
    return zb::testing::RunExecutable("/usr/bin/spd-say", args,
                                      {{"SPEECHD_ADDRESS", daemon_->Address()}});
  }

  TempFolder dir_;
  std::filesystem::path record_ = dir_ / "module.wav";
  std::unique_ptr<PrivateSpeechDispatcher> daemon_;
};

TEST_F(SpeechDispatcherModule, SpdSaySpeaksThroughTheModule) {
  const auto said = Say({"-w", "-o", "zelbar", "-l", "pt-BR", "Olá, mundo"});
  EXPECT_EQ(said.exit_code, 0) << said.err;
  EXPECT_GT(RecordedSeconds(record_), 0.4);
  EXPECT_LT(RecordedSeconds(record_), 3.0);
}

TEST_F(SpeechDispatcherModule, ListsOurVoices) {
  const auto listed = Say({"-o", "zelbar", "-L"});
  EXPECT_EQ(listed.exit_code, 0);
  EXPECT_NE(listed.out.find("zelbar-difone"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("pt-BR"), std::string::npos) << listed.out;
}

TEST_F(SpeechDispatcherModule, CharAndKeySpeakTheirNames) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-c", "ç"}, std::vector<std::string>{"-k", "space"}}) {
    const double before = RecordedSeconds(record_);
    std::vector<std::string> all = {"-w", "-o", "zelbar", "-l", "pt-BR"};
    all.insert(all.end(), args.begin(), args.end());
    EXPECT_EQ(Say(all).exit_code, 0);
    EXPECT_GT(RecordedSeconds(record_) - before, 0.1) << args[1];
  }
}

TEST_F(SpeechDispatcherModule, RatesChangeTheDurationMonotonically) {
  std::vector<double> seconds;
  for (const char* rate : {"-100", "0", "100"}) {
    const double before = RecordedSeconds(record_);
    EXPECT_EQ(
        Say({"-w", "-o", "zelbar", "-l", "pt-BR", "-r", rate, "Bom dia, como vai você?"}).exit_code,
        0);
    seconds.push_back(RecordedSeconds(record_) - before);
  }
  EXPECT_GT(seconds[0], seconds[1] * 1.5);
  EXPECT_GT(seconds[1], seconds[2] * 1.5);
  EXPECT_GT(seconds[2], 0.2);
}

TEST_F(SpeechDispatcherModule, AStopDuringALongTextEndsTheSound) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "Esta é uma frase bem longa para ouvir por muito tempo. ";
  EXPECT_EQ(Say({"-o", "zelbar", "-l", "pt-BR", text}).exit_code, 0);
  for (int i = 0; i < 1000 && RecordedSeconds(record_) < 0.5; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const double before_stop = RecordedSeconds(record_);
  ASSERT_GT(before_stop, 0.0);
  EXPECT_EQ(Say({"-C"}).exit_code, 0);
  // The sound ends: what the module still records is what its player had
  // queued, and then nothing more.
  double last = -1;
  for (int i = 0; i < 100 && RecordedSeconds(record_) != last; ++i) {
    last = RecordedSeconds(record_);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  EXPECT_LT(RecordedSeconds(record_) - before_stop, 4.0);
  EXPECT_LT(RecordedSeconds(record_), 20.0);
  // And the module speaks again.
  const double before = RecordedSeconds(record_);
  EXPECT_EQ(Say({"-w", "-o", "zelbar", "-l", "pt-BR", "Sim."}).exit_code, 0);
  EXPECT_GT(RecordedSeconds(record_) - before, 0.1);
}

}  // namespace
}  // namespace zb::speechd
