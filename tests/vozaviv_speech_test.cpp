// Whole-program runs of vozaviv speaking with the built-in diphone voice, on
// the headless console and the record device: what was heard is read back
// from the device's block log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"
#include "tests/vozaviv_speech_fixture.h"

namespace zb::testing {
namespace {

TEST_F(VozavivSpeaks, TheTitleBothPropheciesAndTheEndToneInOrder) {
  const ProgramResult run = RunProgram("vozaviv", {"2"}, Env("run.wav"));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<std::string> heard = Log("run.wav");

  // The clipboard holds the text log exactly: the title, an empty line, the
  // prophecies one per line with an empty line between them.
  const std::vector<std::string> parts = ClipboardParts();
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0], "ASSIM FALOU O VOZAVIV");
  for (const std::string& p : {parts[1], parts[2]}) {
    EXPECT_EQ(p.find('\n'), std::string::npos);
    // What was printed (wrapped) is the same text.
    std::string printed = run.out;
    printed.erase(std::remove(printed.begin(), printed.end(), '\n'), printed.end());
    EXPECT_NE(printed.find(p), std::string::npos) << p;
  }

  std::vector<std::string> expected;
  for (const std::string& text : parts) {
    const std::vector<std::string> alone = SaidAlone(text);
    ASSERT_FALSE(alone.empty()) << text;
    expected.insert(expected.end(), alone.begin(), alone.end());
  }
  expected.push_back(kEndToneBlock);
  EXPECT_EQ(heard, expected);
}

TEST_F(VozavivSpeaks, AKeyDuringTheFirstProphecyStopsSpeechAndALineIsAwaited) {
  const ProgramResult full = RunProgram("vozaviv", {"2"}, Env("full.wav"));
  ASSERT_EQ(full.exit_code, 0) << full.err;
  const std::vector<std::string> parts = ClipboardParts();
  ASSERT_EQ(parts.size(), 3u);
  const size_t title_blocks = SaidAlone(parts[0]).size();
  const std::vector<std::string> heard_in_full = Log("full.wav");

  // The title lasts a few seconds: a key at 4 s falls in the first prophecy.
  // Enter comes a minute later; the end tone must wait for it.
  std::map<std::string, std::string> env = Env("cut.wav");
  env["ZELBAR_KEYS"] = "4000:x,64000:Enter";
  const ProgramResult cut = RunProgram("vozaviv", {"2"}, env);
  ASSERT_EQ(cut.exit_code, 0) << cut.err;
  const std::vector<std::string> heard = Log("cut.wav");

  ASSERT_GE(heard.size(), title_blocks + 1);
  EXPECT_LT(heard.size(), heard_in_full.size());
  EXPECT_EQ(heard.back(), kEndToneBlock);
  // Only the first prophecy was begun: no block of the second was heard.
  const size_t first_blocks = SaidAlone(parts[1]).size();
  EXPECT_LE(heard.size(), title_blocks + first_blocks + 1);
  // The key was read back as a line: its echo follows the prophecies.
  EXPECT_EQ(cut.out.substr(cut.out.size() - 2), "x\n");
  // The whole text still reached the clipboard.
  EXPECT_EQ(ClipboardParts(), parts);
}

TEST_F(VozavivSpeaks, NoProphecyOnlyTheTitleIsSpokenAndCopied) {
  const ProgramResult run = RunProgram("vozaviv", {"abc"}, Env("run.wav"));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(ReadBytes(dir_ / "clipboard.txt"), "ASSIM FALOU O VOZAVIV\r\n\r\n");
  std::vector<std::string> expected = SaidAlone("ASSIM FALOU O VOZAVIV");
  expected.push_back(kEndToneBlock);
  EXPECT_EQ(Log("run.wav"), expected);
}

TEST_F(VozavivEngines, TheProgramsOwnEngineSpeaksTheTitleAndBothProphecies) {
  Choose("3");
  const ProgramResult run = RunProgram("vozaviv", {"2"}, Env("run.wav"));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<std::string> heard = Log("run.wav");
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back(), kEndToneBlock);
  // Everything before the end tone is the engine's sound.
  EXPECT_EQ(EngineBlocks(heard, "16000 16 1 "), heard.size() - 1);
  // Three texts, each at least a block long.
  EXPECT_GE(heard.size(), 4u);
  EXPECT_EQ(ClipboardParts().size(), 3u);

  // A key stops it: fewer blocks, the line is read, the end tone comes.
  std::map<std::string, std::string> env = Env("cut.wav");
  env["ZELBAR_KEYS"] = "3000:x,60000:Enter";
  const ProgramResult cut = RunProgram("vozaviv", {"2"}, env);
  ASSERT_EQ(cut.exit_code, 0) << cut.err;
  const std::vector<std::string> cut_heard = Log("cut.wav");
  EXPECT_LT(cut_heard.size(), heard.size());
  EXPECT_EQ(cut_heard.back(), kEndToneBlock);
  EXPECT_EQ(cut.out.substr(cut.out.size() - 2), "x\n");
}

}  // namespace
}  // namespace zb::testing
