// Whole-program runs of vozaviv.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tests/program_runner.h"
#include "tests/temp_folder.h"

namespace zb::testing {
namespace {

// This is all that is printed when there is no prophecy. Printed lines end in a bare line feed;
// the clipboard copy of the same title uses CR LF.
constexpr const char* kTitleLines = "ASSIM FALOU O VOZAVIV\n\n";

// ZELBAR_TIME fixes the clock the program sees, so two runs can be compared byte for byte. The
// last run starts one millisecond later and must already print something else.
TEST(Vozaviv, SameTimeOfDayPrintsTheSameProphecies) {
  const std::map<std::string, std::string> env = {{"ZELBAR_TIME", "10:30:15.250"}};
  const ProgramResult a = RunProgram("vozaviv", {"10"}, env);
  const ProgramResult b = RunProgram("vozaviv", {"10"}, env);
  EXPECT_EQ(a.exit_code, 0);
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(a.out.rfind(kTitleLines, 0), 0u);
  // Ten prophecies: nine empty lines between them after the title's.
  size_t empty_lines = 0;
  // The search resumes one character on, so three line ends in a row count as two: a stray extra
  // empty line also upsets the total. Ten prophecies give 1 after the title plus 9 between them.
  for (size_t p = a.out.find("\n\n"); p != std::string::npos; p = a.out.find("\n\n", p + 1)) {
    ++empty_lines;
  }
  EXPECT_EQ(empty_lines, 10u);
  const ProgramResult other = RunProgram("vozaviv", {"10"}, {{"ZELBAR_TIME", "10:30:15.251"}});
  EXPECT_NE(a.out, other.out);
}

TEST(Vozaviv, NoProphecyForZeroNegativeOrText) {
  for (const char* arg : {"0", "-4", "abc"}) {
    const ProgramResult r = RunProgram("vozaviv", {arg}, {{"ZELBAR_TIME", "01:02:03.004"}});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, kTitleLines) << arg;
  }
}

TEST(Vozaviv, PrintsUtf8) {
  // 0xC3 is the UTF-8 lead byte of the letters U+00C0 to U+00FF, so the check relies on this time
  // of day yielding at least one accented letter.
  const ProgramResult r = RunProgram("vozaviv", {"10"}, {{"ZELBAR_TIME", "12:00:00.000"}});
  // Accented letters reach the terminal as UTF-8 and no CR is left.
  EXPECT_NE(r.out.find("\xC3"), std::string::npos);
  EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

// The search goes on from the cut itself, so neighbouring matches all go: "a\r\n\r\nb" becomes
// "ab". what must not be empty, or the same place would match for ever.
std::string Without(std::string text, const std::string& what) {
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p)) {
    text.erase(p, what.size());
  }
  return text;
}

class VozavivClipboard : public ::testing::Test {
 protected:
  std::map<std::string, std::string> Env(std::string keys = "") const {
    std::map<std::string, std::string> env = {{"ZELBAR_TIME", "10:30:15.250"},
                                              {"ZELBAR_CLIPBOARD", file_.string()}};
    // Without keys the variable stays unset, so no key script is given at all.
    if (!keys.empty()) env["ZELBAR_KEYS"] = keys;
    return env;
  }
  // Nothing means the copy never took place, which differs from a copy of an empty text.
  std::optional<std::string> Clipboard() const { return ReadBytesIfAny(file_); }
  TempFolder dir_;
  // Initialised from dir_, so it must stay declared after it.
  const std::filesystem::path file_ = dir_ / "clipboard.txt";
};

// The two texts match only if the word wrap adds line ends without dropping a character such as
// the space it breaks at.
TEST_F(VozavivClipboard, HoldsTheTitleAndTheProphecies) {
  const ProgramResult r = RunProgram("vozaviv", {"3"}, Env());
  EXPECT_EQ(r.exit_code, 0);
  const std::optional<std::string> clip = Clipboard();
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->rfind("ASSIM FALOU O VOZAVIV\r\n\r\n", 0), 0u);
  // The same text as printed, without the line ends of the word wrap.
  EXPECT_EQ(Without(*clip, "\r\n"), Without(r.out, "\n"));
  // With the CR LF pairs gone, a line feed still found would be one without its CR.
  EXPECT_EQ(Without(*clip, "\r\n").find('\n'), std::string::npos);
}

TEST_F(VozavivClipboard, HoldsOnlyTheTitleWithoutProphecies) {
  const ProgramResult r = RunProgram("vozaviv", {"0"}, Env());
  EXPECT_EQ(r.exit_code, 0);
  // An optional holding nothing is unequal to any text, so a missing file fails here too.
  EXPECT_EQ(Clipboard(), "ASSIM FALOU O VOZAVIV\r\n\r\n");
}

TEST_F(VozavivClipboard, AKeyPressedDuringTheRunIsAnsweredByALine) {
  // Script items are a time in milliseconds and a key, so all three keys are there from the start.
  const ProgramResult r = RunProgram("vozaviv", {"1"}, Env("0:o,0:k,0:Enter"));
  EXPECT_EQ(r.exit_code, 0);
  // The line is read with echo at the end, then the text goes to the clipboard.
  EXPECT_TRUE(r.out.ends_with(".\nok\n")) << r.out;
  ASSERT_TRUE(Clipboard());
  EXPECT_EQ(Clipboard()->find("ok"), std::string::npos);
}

TEST_F(VozavivClipboard, TheWaysARunCanEnd) {
  struct Case {
    const char* keys;
    int exit_code;
    const char* error;
  };
  // The fourth script runs out before an Enter, so the line can never be completed. In the last,
  // "x" lacks its time and is reported as item 2, counted from 1.
  const Case cases[] = {
      // The close box while the line is read: a normal end, before the copy.
      {"0:a,10:Close", 0, ""},
      {"0:a,10:Quit", 255, ""},
      {"0:Ctrl+Break", 255, ""},
      {"0:a", 255, "no more input can arrive; ending as on a quit message"},
      {"0:a,x", 2, "ZELBAR_KEYS: item 2 (\"x\"): expected a time in milliseconds"},
  };
  for (const Case& c : cases) {
    const ProgramResult r = RunProgram("vozaviv", {"2"}, Env(c.keys));
    EXPECT_EQ(r.exit_code, c.exit_code) << c.keys;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.keys << ": " << r.err;
    // The cases share one folder, so a file left by one would fail those after it as well.
    EXPECT_FALSE(Clipboard()) << c.keys;
  }
}

TEST(Vozaviv, AnUnknownBackendIsAnError) {
  const ProgramResult r = RunProgram("vozaviv", {}, {{"ZELBAR_VIDEO", "vga"}});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("ZELBAR_VIDEO=vga"), std::string::npos) << r.err;
}

// Once the script is used up, a wait takes keys from a pipe.
TEST(Vozaviv, KeysComeFromAPipeOnStandardInput) {
  const ProgramResult r =
      RunProgramWithPipedInput("vozaviv", {"1"}, {{"ZELBAR_KEYS", "0:a"}}, "sim\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(r.out.ends_with(".\nasim\n")) << r.out;
}

// A user's configuration folder holds only what the user changed: an empty
// one, or one that sets a single key, leaves the shipped voice speaking.
TEST(VozavivUserSettings, AFolderWithFewOrNoKeysStillSpeaks) {
  const char* user_files[] = {nullptr, "[BRAILLE]\nMODO=1\n"};
  for (const char* ini : user_files) {
    const TempFolder dir;
    std::filesystem::create_directories(dir / "config/zelbar");
    if (ini) dir.Write("config/zelbar/ZELBAR.INI", ini);
    const std::filesystem::path record = dir / "heard.wav";
    const ProgramResult r = RunProgram("vozaviv", {"1"},
                                       {{"ZELBAR_WINDIR", ""},
                                        {"HOME", dir.path().string()},
                                        {"XDG_CONFIG_HOME", (dir / "config").string()},
                                        {"ZELBAR_AUDIO", "record:" + record.string()},
                                        {"ZELBAR_TIME", "10:30:15.250"}});
    const char* what = ini ? ini : "(empty folder)";
    EXPECT_EQ(r.exit_code, 0) << what << r.err;
    EXPECT_EQ(r.out.find("Erro de inicializa"), std::string::npos) << what << r.out;
    EXPECT_EQ(r.out.rfind(kTitleLines, 0), 0u) << what << r.out;
    // Spoken blocks, not only the tones: lines of the block log that are
    // neither a looping tone nor the end tone.
    size_t spoken = 0;
    for (const std::string& line : LinesOf(ReadBytes(record.string() + ".log"))) {
      spoken += line.rfind("loop ", 0) != 0 && line != "11025 8 1 512";
    }
    EXPECT_GT(spoken, 5u) << what;
    EXPECT_GT(ReadBytes(record).size(), 10000u) << what;
  }
}

}  // namespace
}  // namespace zb::testing
