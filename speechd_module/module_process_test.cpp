// sd_zelbar as a process on scripts of protocol lines, its sound in the
// record device: replies and events in order, and the sound they stand for.
#include "speechd_module/testing/module_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "speechd_module/protocol_writer.h"
#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::speechd {
namespace {

using zb::testing::ModuleProcess;
using zb::testing::TempFolder;

// The events that can close a message; reading up to one of them collects whatever the message
// produced.
const std::vector<std::string> kEnds = {"702 END", "703 STOPPED", "704 PAUSED"};

std::string ModulePath() {
  return zb::testing::BuildDir() + "/bin/sd_zelbar";
}

// Seconds of 16-bit mono sound at 16000 a second in a recorded file.
double RecordedSeconds(const std::filesystem::path& file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // A file that does not exist yet, or holds no more than part of the 44-byte WAV header, counts
  // as silence, so this can be polled while the module is still writing. With 32044 bytes the
  // result is 32000 / (2 * 16000) = 1 second.
  if (ec || size < 44) return 0;
  return static_cast<double>(size - 44) / (2.0 * kModuleSampleRate);
}

std::vector<std::string> Events(const std::vector<std::string>& lines) {
  std::vector<std::string> events;
  for (const std::string& l : lines) {
    // Keeps 700 to 704 and drops replies such as "202 OK RECEIVING MESSAGE". The 705 audio lines
    // would pass as well, so tests use this where the module plays on its own device.
    if (l.starts_with("70")) events.push_back(l);
  }
  return events;
}

// One module process for one test: Start must come first, then Set and Message in any number, then
// Quit, which returns the exit code.
class ModuleRun {
 public:
  // Without own_audio the variable is not set and the record path goes unused, so the module may
  // accept the server's audio.
  explicit ModuleRun(const std::filesystem::path& record, bool own_audio = true)
      : process_(ModulePath(), {},
                 own_audio ? std::map<std::string, std::string>{{"ZELBAR_AUDIO",
                                                                 "record:" + record.string()}}
                           : std::map<std::string, std::string>{}) {}

  // INIT and AUDIO as speech-dispatcher sends them: "server" first.
  std::vector<std::string> Start() {
    process_.Send("INIT\n");
    auto lines = process_.ReadUntil({"299 OK LOADED SUCCESSFULLY", "399 ERR CANT INIT MODULE"});
    process_.Send("AUDIO\naudio_output_method=server\n.\n");
    auto more = process_.ReadUntil({"203 OK AUDIO INITIALIZED", "300 UNKNOWN ERROR"});
    lines.insert(lines.end(), more.begin(), more.end());
    // A module told to use its own device refuses "server"; the next method is then offered, and
    // the returned lines hold both answers.
    if (lines.back() == "300 UNKNOWN ERROR") {
      process_.Send("AUDIO\naudio_output_method=alsa\naudio_alsa_device=null\n.\n");
      more = process_.ReadUntil({"203 OK AUDIO INITIALIZED", "300 UNKNOWN ERROR"});
      lines.insert(lines.end(), more.begin(), more.end());
    }
    return lines;
  }

  std::vector<std::string> Set(const std::string& values) {
    // The values must end in a newline, or the closing "." would not stand on a line of its own.
    process_.Send("SET\n" + values + ".\n");
    return process_.ReadUntil({"203 OK SETTINGS RECEIVED"});
  }

  // A message command and its data; the lines up to its end event.
  std::vector<std::string> Message(const std::string& command, const std::string& data) {
    process_.Send(command + "\n" + data + "\n.\n");
    return process_.ReadUntil(kEnds);
  }

  int Quit() {
    process_.Send("QUIT\n");
    const auto lines = process_.ReadUntil({"210 OK QUIT"});
    EXPECT_EQ(lines.back(), "210 OK QUIT");
    // After this the process has ended and its recording is complete; tests that need the full
    // length measure it after Quit.
    return process_.Wait();
  }

  ModuleProcess& process() { return process_; }

 private:
  ModuleProcess process_;
};

TEST(ModuleProcess, SpeaksAMessageWithItsEventsInOrder) {
  TempFolder dir;
  const auto record = dir / "out.wav";
  ModuleRun run(record);
  ASSERT_TRUE(run.process().Started());
  const auto start = run.Start();
  // Guards the index below, which counts back from the end to the refusal two lines before the
  // final reply.
  ASSERT_GE(start.size(), 4u);
  EXPECT_TRUE(start[0].starts_with("299-zelbar: the Portuguese engine and the diphone voice"));
  // ZELBAR_AUDIO chose our device: "server" is declined, the next is taken.
  EXPECT_EQ(start[start.size() - 3], "300 UNKNOWN ERROR");
  EXPECT_EQ(start.back(), "203 OK AUDIO INITIALIZED");

  run.process().Send("LIST VOICES\n");
  EXPECT_EQ(run.process().ReadUntil({"200 OK VOICE LIST SENT"}),
            (std::vector<std::string>{"200-zelbar\tpt-BR\tnone", "200-zelbar-difone\tpt-BR\tnone",
                                      "200 OK VOICE LIST SENT"}));
  run.Set("rate=0\npitch=0\nlanguage=pt-br\nsynthesis_voice=NULL\n");
  const auto lines = run.Message("SPEAK", "<speak>Olá, mundo</speak>");
  EXPECT_EQ(lines, (std::vector<std::string>{"202 OK RECEIVING MESSAGE", "200 OK SPEAKING",
                                             "701 BEGIN", "702 END"}));
  EXPECT_EQ(run.Quit(), 0);
  // The bounds are wide on purpose of the text: they tell a short spoken phrase from silence or
  // runaway sound, not an exact length.
  EXPECT_GT(RecordedSeconds(record), 0.4);
  EXPECT_LT(RecordedSeconds(record), 3.0);
}

TEST(ModuleProcess, IndexMarksArriveInOrderAsTheyAreReached) {
  TempFolder dir;
  ModuleRun run(dir / "out.wav");
  run.Start();
  const auto lines =
      run.Message("SPEAK",
                  "<speak><mark name=\"zero\"/>Um.<mark name=\"__spd_0\"/> Dois.<mark "
                  "name=\"__spd_1\"/> Três.<mark name=\"fim\"/></speak>");
  // Each mark gives two lines, its name and then "700 INDEX MARK". The mark before the first word
  // comes right after BEGIN, and the one after the last word still comes before END.
  EXPECT_EQ(Events(lines),
            (std::vector<std::string>{"701 BEGIN", "700-zero", "700 INDEX MARK", "700-__spd_0",
                                      "700 INDEX MARK", "700-__spd_1", "700 INDEX MARK", "700-fim",
                                      "700 INDEX MARK", "702 END"}));
  EXPECT_EQ(run.Quit(), 0);
}

TEST(ModuleProcess, AStopDuringALongTextEndsTheSound) {
  TempFolder dir;
  const auto record = dir / "out.wav";
  std::string text = "<speak>";
  // Thirty sentences last far longer than the 20 seconds allowed below, so a STOP that was ignored
  // would show.
  for (int i = 0; i < 30; ++i) text += "Esta é uma frase bem longa para ouvir por muito tempo. ";
  text += "</speak>";
  ModuleRun run(record);
  run.Start();
  run.process().Send("SPEAK\n" + text + "\n.\n");
  EXPECT_EQ(run.process().ReadUntil({"701 BEGIN"}).back(), "701 BEGIN");
  // Once sound is on its way, STOP: no reply, then STOPPED.
  for (int i = 0; i < 500 && RecordedSeconds(record) < 0.5; ++i) {
    // At most 500 steps of 10 ms: after about five seconds the test goes on, and the check that
    // before_stop is above zero fails if no sound ever came.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Measured before STOP is sent, so what is recorded while the command travels counts against the
  // module.
  const double before_stop = RecordedSeconds(record);
  run.process().Send("STOP\n");
  const auto lines = run.process().ReadUntil(kEnds);
  EXPECT_EQ(lines, (std::vector<std::string>{"703 STOPPED"}));
  // What was recorded after the STOP is at most what the player had
  // queued ahead (four blocks of half a second), far from the text's length.
  const double recorded = RecordedSeconds(record);
  EXPECT_GT(before_stop, 0.0);
  // Four blocks of half a second are 2 seconds; the other half second is leeway.
  EXPECT_LE(recorded - before_stop, 2.5);
  EXPECT_LT(recorded, 20.0);
  // The module speaks the next message in full.
  EXPECT_EQ(Events(run.Message("SPEAK", "<speak>Sim.</speak>")),
            (std::vector<std::string>{"701 BEGIN", "702 END"}));
  EXPECT_EQ(run.Quit(), 0);
}

TEST(ModuleProcess, APauseStopsAtTheNextMark) {
  TempFolder dir;
  ModuleRun run(dir / "out.wav");
  run.Start();
  // PAUSE is sent in the same write as the text, so it can be read before the first sentence has
  // been heard. The pause must still wait for the mark after that sentence.
  run.process().Send(
      "SPEAK\n<speak>Primeira frase que se ouve.<mark name=\"__spd_0\"/> Segunda frase que "
      "nunca se ouve.<mark name=\"__spd_1\"/></speak>\n.\nPAUSE\n");
  const auto lines = run.process().ReadUntil(kEnds);
  // The second mark is not reported, which shows that the second sentence was not gone through.
  EXPECT_EQ(Events(lines),
            (std::vector<std::string>{"701 BEGIN", "700-__spd_0", "700 INDEX MARK", "704 PAUSED"}));
  EXPECT_EQ(run.Quit(), 0);
}

TEST(ModuleProcess, CharAndKeySpeakTheirNames) {
  TempFolder dir;
  const std::string letters = zb::testing::BuildDir() + "/data/qelmar/som/letras/";
  // Checked first because the end of the test compares the spoken sound with this recording's
  // length.
  ASSERT_TRUE(std::filesystem::exists(letters + "_231.wav"));
  const struct {
    const char* command;
    const char* data;
  } cases[] = {{"CHAR", "ç"}, {"KEY", "space"}, {"KEY", "shift_a"}, {"CHAR", "!"}};
  for (const auto& c : cases) {
    // Each case records into a file named after its command and data; "CHARç.wav" is read again
    // after the loop.
    const auto record = dir / (std::string(c.command) + c.data + ".wav");
    ModuleRun run(record);
    run.Start();
    EXPECT_EQ(Events(run.Message(c.command, c.data)),
              (std::vector<std::string>{"701 BEGIN", "702 END"}))
        << c.command << " " << c.data;
    EXPECT_EQ(run.Quit(), 0);
    EXPECT_GT(RecordedSeconds(record), 0.1) << c.command << " " << c.data;
  }
  // A character's name is its recording, as the program plays it.
  std::error_code ec;
  const auto recording = std::filesystem::file_size(letters + "_231.wav", ec) - 44;
  // One byte is one sample here, so the bytes after the header divided by 11025 are seconds. The
  // module's record has another rate and sample size, which is why durations are compared and not
  // file sizes.
  const double expected = static_cast<double>(recording) / 11025.0;  // 8-bit mono
  EXPECT_NEAR(RecordedSeconds(dir / "CHARç.wav"), expected, 0.01);
}

TEST(ModuleProcess, RatesChangeTheDurationMonotonically) {
  TempFolder dir;
  std::vector<double> seconds;
  // From slowest to fastest, the order on which the comparisons of neighbours below rely.
  for (const char* rate : {"-100", "0", "100"}) {
    // A new process and file for each rate, so no setting or sound is carried over from the one
    // before.
    const auto record = dir / (std::string("rate") + rate + ".wav");
    ModuleRun run(record);
    run.Start();
    run.Set(std::string("rate=") + rate + "\n");
    run.Message("SPEAK", "<speak>Bom dia, como vai você?</speak>");
    EXPECT_EQ(run.Quit(), 0);
    seconds.push_back(RecordedSeconds(record));
  }
  // Each step must shorten the sound by more than a factor of 1.5, so rate -100 lasts over 2.25
  // times as long as rate 100.
  EXPECT_GT(seconds[0], seconds[1] * 1.5);
  EXPECT_GT(seconds[1], seconds[2] * 1.5);
  // An empty recording at the fastest rate would pass both ratios above.
  EXPECT_GT(seconds[2], 0.2);
}

TEST(ModuleProcess, SpellingReadsEveryLetterByItsRecording) {
  TempFolder dir;
  const auto record = dir / "spelled.wav";
  ModuleRun run(record);
  run.Start();
  run.Set("spelling_mode=on\n");
  EXPECT_EQ(Events(run.Message("SPEAK", "<speak>ab</speak>")),
            (std::vector<std::string>{"701 BEGIN", "702 END"}));
  EXPECT_EQ(run.Quit(), 0);
  const std::string letters = zb::testing::BuildDir() + "/data/qelmar/som/letras/";
  double expected = 0;
  // The files are numbered by character code, 97 for "a" and 98 for "b".
  for (const char* f : {"_97.wav", "_98.wav"}) {
    std::error_code ec;
    expected += static_cast<double>(std::filesystem::file_size(letters + f, ec) - 44) / 11025.0;
  }
  // The sum leaves room for 0.02 seconds, so there can be no noticeable pause between the letters
  // and no further speech around them.
  EXPECT_NEAR(RecordedSeconds(record), expected, 0.02);
}

// Here the sound travels in the protocol itself, so its place relative to the events can be read
// from the order of the lines.
TEST(ModuleProcess, ServerAudioCarriesTheSoundAndTheMarksInOrder) {
  TempFolder dir;
  ModuleRun run(dir / "unused.wav", /*own_audio=*/false);
  const auto start = run.Start();
  EXPECT_EQ(start.back(), "203 OK AUDIO INITIALIZED");
  // The first offer, "server", must be accepted; Start would otherwise have gone on to the second
  // method and hidden the refusal.
  EXPECT_EQ(std::count(start.begin(), start.end(), "300 UNKNOWN ERROR"), 0);
  const auto lines = run.Message("SPEAK", "<speak>Um.<mark name=\"m\"/> Dois.</speak>");
  std::vector<std::string> order;
  size_t samples = 0;
  for (const std::string& l : lines) {
    // The prefix is 16 characters long, so "705-num_samples=8000" adds 8000.
    if (l.starts_with("705-num_samples=")) samples += std::stoul(l.substr(16));
    // A stretch of speech may come in several blocks; a run of them is entered once, so the
    // expected order does not depend on the block size.
    if (l == "705 AUDIO" && (order.empty() || order.back() != "audio")) order.push_back("audio");
    if (l == "700-m" || l == "701 BEGIN" || l == "702 END") order.push_back(l);
  }
  // Sound on both sides of the mark proves that it is sent between the two words and not gathered
  // at either end.
  EXPECT_EQ(order, (std::vector<std::string>{"701 BEGIN", "audio", "700-m", "audio", "702 END"}));
  // More than half a second of samples, so the audio lines were not empty.
  EXPECT_GT(samples, kModuleSampleRate / 2);
  EXPECT_EQ(run.Quit(), 0);
  // No file means that the module did not record on a device of its own as well.
  EXPECT_FALSE(std::filesystem::exists(dir / "unused.wav"));
}

TEST(ModuleProcess, BadInputIsAnsweredAndTheModuleGoesOn) {
  TempFolder dir;
  ModuleRun run(dir / "out.wav");
  run.Start();
  run.process().Send("HELLO\n");
  EXPECT_EQ(run.process().ReadUntil({"300 ERR UNKNOWN COMMAND"}).back(), "300 ERR UNKNOWN COMMAND");
  // Five megabytes are over the accepted length. The message is refused as a whole, and its
  // closing "." must still be recognised, or the commands after it would be taken for text.
  run.process().Send("SPEAK\n" + std::string(5 * 1024 * 1024, 'a') + "\n.\n");
  const auto refused = run.process().ReadUntil({"301 ERROR MESSAGE TOO LONG"});
  EXPECT_EQ(refused.back(), "301 ERROR MESSAGE TOO LONG");
  // STOP while nothing is spoken has no reply and stops nothing later.
  run.process().Send("STOP\n");
  EXPECT_EQ(Events(run.Message("SPEAK", "<speak>Ainda falo.</speak>")),
            (std::vector<std::string>{"701 BEGIN", "702 END"}));
  // An exit code of 0 shows that the same process lived through the unknown command, the oversized
  // message and the idle STOP.
  EXPECT_EQ(run.Quit(), 0);
}

}  // namespace
}  // namespace zb::speechd
