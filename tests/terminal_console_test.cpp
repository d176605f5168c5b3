// vozaviv in a terminal, as a user at the text console or over SSH runs
// it: a pseudo-terminal of its own, the terminal backend drawing the
// console, keys typed as terminals send them, a resize, the end by itself,
// by a break and by a signal, and the terminal left in its own modes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/bad_prosody_settings.h"
#include "tests/program_runner.h"
#include "tests/pty_session.h"
#include "tests/temp_folder.h"

namespace zb::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class TerminalConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    // The built-in voice at its fastest rate, heard nowhere: the terminal
    // runs on the real clock, so speech takes its time.
    folder_.Write("windows/ZELBAR.INI",
                  "[TRADUTOR]\r\nVELOCIDADE=5\r\nSAPI=N\r\n"
                  "[SINTETIZADOR]\r\nDIFONES5=DIFRAPID\r\nRAPIDINHO5=S\r\n");
  }

  std::map<std::string, std::string> Env(std::map<std::string, std::string> extra = {}) const {
    std::map<std::string, std::string> env = {
        {"ZELBAR_VIDEO", "terminal"},
        {"ZELBAR_AUDIO", "null"},
        {"ZELBAR_TIME", "10:30:15.250"},
        {"ZELBAR_WINDIR", (folder_ / "windows").string()},
        {"ZELBAR_CLIPBOARD", (folder_ / "clipboard.txt").string()}};
    for (auto& [k, v] : extra) env[k] = v;
    return env;
  }

  static std::string Vozaviv() { return BuildDir() + "/bin/vozaviv"; }

  // The terminal is as it was before the program: lines, echo, signals.
  static void ExpectModesRestored(const PtySession& pty) {
    const termios before = pty.modes_before();
    const termios now = pty.modes_now();
    constexpr tcflag_t kLocal = ICANON | ECHO | ISIG | IEXTEN;
    constexpr tcflag_t kInput = ICRNL | IXON;
    EXPECT_EQ(now.c_lflag & kLocal, before.c_lflag & kLocal);
    EXPECT_EQ(now.c_iflag & kInput, before.c_iflag & kInput);
    EXPECT_NE(before.c_lflag & ICANON, 0u);
    // The cursor shown again, lines wrapping, the colours the terminal's own.
    EXPECT_TRUE(pty.screen().cursor_visible());
    EXPECT_TRUE(pty.screen().autowrap());
    EXPECT_NE(pty.output().rfind("\x1B[0m"), std::string::npos);
  }

  TempFolder folder_;
};

TEST_F(TerminalConsole, DrawsTheConsoleWhiteOnBlueAndLeavesTheTerminalAsItWas) {
  PtySession pty(80, 25);
  ASSERT_EQ(pty.Start(Vozaviv(), {"0"}, Env()), "");
  ASSERT_TRUE(pty.WaitForExit());
  EXPECT_EQ(pty.ExitCode(), 0) << pty.errors();
  const TerminalEmulator& t = pty.screen();
  EXPECT_EQ(t.Row(0), "ASSIM FALOU O VOZAVIV") << t.Screen();
  // The console's colours as the terminal's: bright white on blue, across
  // the cleared screen too.
  EXPECT_EQ(t.At(0, 0).foreground, 15);
  EXPECT_EQ(t.At(0, 0).background, 4);
  EXPECT_EQ(t.At(79, 20).background, 4);
  ExpectModesRestored(pty);
  // The prompt that follows comes below the text, not over it.
  EXPECT_EQ(t.cursor_y(), 1);
  EXPECT_EQ(t.cursor_x(), 0);
  EXPECT_EQ(ReadFile(folder_ / "clipboard.txt"), "ASSIM FALOU O VOZAVIV\r\n\r\n");
}

// Standard error is the same terminal in a user's shell: what the program
// writes there (here: no sound card) waits and follows the console's text
// at the end, instead of landing in the middle of the screen.
TEST_F(TerminalConsole, MessagesOnStandardErrorFollowTheTextAtTheEnd) {
  PtySession pty(80, 25);
  ASSERT_EQ(pty.Start(Vozaviv(), {"0"},
                      Env({{"ZELBAR_AUDIO", "sdl"}, {"SDL_AUDIODRIVER", "no-such-driver"}}), true),
            "");
  ASSERT_TRUE(pty.WaitForExit());
  EXPECT_EQ(pty.ExitCode(), 0);
  const TerminalEmulator& t = pty.screen();
  EXPECT_EQ(t.Row(0), "ASSIM FALOU O VOZAVIV") << t.Screen();
  const int message = t.FindRow("sound");
  EXPECT_GE(message, 1) << t.Screen();
  ExpectModesRestored(pty);
}

// The clipboard file is put in place whole: a FIFO there (which a plain
// write would wait on for a reader) is refused with a message, and a file
// in place keeps its text until the new one is complete.
TEST_F(TerminalConsole, AClipboardFileThatIsAFifoIsRefusedAndTheRunEnds) {
  ASSERT_EQ(mkfifo((folder_ / "fifo.txt").c_str(), 0600), 0);
  PtySession pty(80, 25);
  ASSERT_EQ(
      pty.Start(Vozaviv(), {"0"}, Env({{"ZELBAR_CLIPBOARD", (folder_ / "fifo.txt").string()}})),
      "");
  ASSERT_TRUE(pty.WaitForExit());
  EXPECT_EQ(pty.ExitCode(), 0) << pty.errors();
  EXPECT_NE(pty.errors().find("ZELBAR_CLIPBOARD: cannot write " + (folder_ / "fifo.txt").string() +
                              ": a FIFO"),
            std::string::npos)
      << pty.errors();
  EXPECT_TRUE(fs::is_fifo(folder_ / "fifo.txt"));
}

TEST_F(TerminalConsole, KeysAsTerminalsSendThemReachTheLineBeingRead) {
  PtySession pty(80, 25);
  ASSERT_EQ(pty.Start(Vozaviv(), {"1"}, Env()), "");
  ASSERT_TRUE(pty.WaitForText("ASSIM FALOU O VOZAVIV")) << pty.screen().Screen() << pty.errors();
  // A key stops speech; the line read after it takes the second entries
  // of the two-entry keys as characters: F1 ';', Up 'H', F12 'F', Down
  // 'P', Left 'K', Right 'M', Home 'G', Page Up 'I', Delete 'S', Insert 'R'.
  pty.Type("x");
  pty.Type("\x1BOP\x1B[A\x1B[24~\x1B[B\x1B[D\x1B[C\x1B[H\x1B[5~\x1B[3~\x1B[2~");
  // An accented letter, rubbed out with Backspace, another, then Enter.
  pty.Type("\xC3\xA9\x7F\xC3\xA7\r");
  ASSERT_TRUE(pty.WaitForExit());
  EXPECT_EQ(pty.ExitCode(), 0) << pty.errors();
  EXPECT_GE(pty.screen().FindRow("x;HFPKMGISR\xC3\xA7"), 0) << pty.screen().Screen();
  ExpectModesRestored(pty);
}

TEST_F(TerminalConsole, ASmallTerminalShowsThePartAroundTheCaretAndFollowsAResize) {
  PtySession pty(80, 25);
  ASSERT_EQ(pty.Start(Vozaviv(), {"3"}, Env()), "");
  ASSERT_TRUE(pty.WaitForText("ASSIM FALOU O VOZAVIV")) << pty.screen().Screen();
  pty.Type("abc");
  ASSERT_TRUE(pty.WaitForText("abc")) << pty.screen().Screen();
  const int row = pty.screen().FindRow("abc");
  ASSERT_GT(row, 5) << "the line read should come below the prophecies";
  // Four rows of twenty columns: the row being read, with the caret after
  // the typed letters, instead of the title.
  pty.Resize(20, 4);
  ASSERT_TRUE(pty.WaitFor([](const TerminalEmulator& t) {
    return t.FindRow("abc") >= 0 && t.FindRow("ASSIM") < 0 && t.cursor_visible();
  })) << pty.screen().Screen();
  EXPECT_EQ(pty.screen().FindRow("abc"), 3);
  EXPECT_EQ(pty.screen().cursor_y(), 3);
  EXPECT_EQ(pty.screen().cursor_x(), 3);
  // Typing goes on in view.
  pty.Type("de");
  ASSERT_TRUE(pty.WaitForText("abcde")) << pty.screen().Screen();
  EXPECT_EQ(pty.screen().cursor_x(), 5);
  // Back to the full size: the whole console again.
  pty.Resize(80, 25);
  ASSERT_TRUE(pty.WaitForText("ASSIM FALOU O VOZAVIV")) << pty.screen().Screen();
  EXPECT_EQ(pty.screen().FindRow("abcde"), row);
  pty.Type("\r");
  ASSERT_TRUE(pty.WaitForExit());
  EXPECT_EQ(pty.ExitCode(), 0) << pty.errors();
  ExpectModesRestored(pty);
}

TEST_F(TerminalConsole, CtrlCIsTheBreakAndTheTerminalIsRestored) {
  PtySession pty(80, 25);
  ASSERT_EQ(pty.Start(Vozaviv(), {"3"}, Env()), "");
  ASSERT_TRUE(pty.WaitForText("ASSIM FALOU O VOZAVIV")) << pty.screen().Screen();
  pty.Type("\x03");
  ASSERT_TRUE(pty.WaitForExit());
  EXPECT_EQ(pty.ExitCode(), 255) << pty.errors();
  ExpectModesRestored(pty);
}

TEST_F(TerminalConsole, ASignalThatEndsTheProgramRestoresTheTerminal) {
  for (const int signal_number : {SIGTERM, SIGHUP}) {
    PtySession pty(80, 25);
    ASSERT_EQ(pty.Start(Vozaviv(), {"3"}, Env()), "");
    ASSERT_TRUE(pty.WaitForText("ASSIM FALOU O VOZAVIV")) << pty.screen().Screen();
    pty.Signal(signal_number);
    const std::optional<int> status = pty.WaitForExit();
    ASSERT_TRUE(status);
    // The program still ends by the signal, as it would have.
    EXPECT_TRUE(WIFSIGNALED(*status)) << *status;
    if (WIFSIGNALED(*status)) {
      EXPECT_EQ(WTERMSIG(*status), signal_number);
    }
    ExpectModesRestored(pty);
  }
}

TEST_F(TerminalConsole, CtrlShiftF11AndF12SetTheBrailleKeyboardWithTheirTones) {
  const fs::path wav = folder_ / "heard.wav";
  PtySession pty(80, 25);
  ASSERT_EQ(pty.Start(Vozaviv(), {"1"}, Env({{"ZELBAR_AUDIO", "record:" + wav.string()}})), "");
  ASSERT_TRUE(pty.WaitForText("ASSIM FALOU O VOZAVIV")) << pty.screen().Screen();
  // Ctrl+Shift+F11 (mode 1), then Ctrl+Shift+F12 (off), as xterm and tmux
  // send them, each once the tones before it have sounded; then Enter stops
  // speech and ends the line.
  const fs::path log = wav.string() + ".log";
  const std::string mode_1 = "loop 11025 8 1 10969\nloop stop\nloop 11025 8 1 10976\nloop stop\n";
  const std::string off = "loop 11025 8 1 10914\nloop stop\n";  // 100 Hz
  pty.Type("\x1B[23;6~");
  ASSERT_TRUE(pty.WaitFor([&](const TerminalEmulator&) {
    return ReadFile(log).find(mode_1) != std::string::npos;
  })) << ReadFile(log);
  pty.Type("\x1B[24;6~");
  ASSERT_TRUE(pty.WaitFor([&](const TerminalEmulator&) {
    const std::string heard = ReadFile(log);
    return heard.find(off, heard.find(mode_1)) != std::string::npos;
  })) << ReadFile(log);
  pty.Type("\r");
  ASSERT_TRUE(pty.WaitForExit());
  EXPECT_EQ(pty.ExitCode(), 0) << pty.errors();
  ExpectModesRestored(pty);
}

TEST_F(TerminalConsole, WithoutADisplayATerminalIsTheDefault) {
  std::map<std::string, std::string> env = Env();
  env.erase("ZELBAR_VIDEO");
  PtySession pty(80, 25);
  ASSERT_EQ(pty.Start(Vozaviv(), {"0"}, env), "");
  ASSERT_TRUE(pty.WaitForExit());
  EXPECT_EQ(pty.ExitCode(), 0) << pty.errors();
  // Drawn in the console's colours, not mirrored as plain text.
  EXPECT_EQ(pty.screen().Row(0), "ASSIM FALOU O VOZAVIV");
  EXPECT_EQ(pty.screen().At(0, 0).background, 4);
  ExpectModesRestored(pty);
}

TEST_F(TerminalConsole, TheTerminalIsRequiredWhenNamed) {
  // Standard output a pipe: no terminal to draw in.
  const ProgramResult r = RunProgram("vozaviv", {"0"}, Env());
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("ZELBAR_VIDEO=terminal: standard output is not a terminal"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(TerminalConsole, AStartupFailureIsShownAndAlsoWrittenOnStandardError) {
  // Settings that name no voice: the message, a wait for Enter, the end.
  folder_.Write("windows/ZELBAR.INI", "");
  // Headless too: the text on standard output as the console's, and on
  // standard error.
  const ProgramResult headless =
      RunProgram("vozaviv", {"0"}, Env({{"ZELBAR_VIDEO", "headless"}}), "\n");
  EXPECT_EQ(headless.exit_code, 1);
  EXPECT_NE(headless.out.find("Erro de inicializa\xC3\xA7\xC3\xA3o: "), std::string::npos);
  EXPECT_NE(headless.err.find("Erro de inicializa\xC3\xA7\xC3\xA3o: "), std::string::npos)
      << headless.err;
  PtySession pty(80, 25);
  ASSERT_EQ(pty.Start(Vozaviv(), {"0"}, Env()), "");
  ASSERT_TRUE(pty.WaitForText("Erro de inicializa\xC3\xA7\xC3\xA3o")) << pty.screen().Screen();
  pty.Type("\r");
  ASSERT_TRUE(pty.WaitForExit());
  EXPECT_EQ(pty.ExitCode(), 1);
  EXPECT_NE(pty.errors().find("Erro de inicializa\xC3\xA7\xC3\xA3o: "), std::string::npos)
      << pty.errors();
  EXPECT_NE(pty.errors().find("Banco de dados de voz: "), std::string::npos) << pty.errors();
  ExpectModesRestored(pty);
}

// A prosody file the engine cannot read: its message in a box over the
// console until Enter, and not on standard error.
TEST_F(TerminalConsole, AMessageBoxIsShownInTheConsoleUntilEnter) {
  ASSERT_NO_FATAL_FAILURE(WriteSettingsWithABadProsodyFile(folder_, "windows"));

  PtySession pty(80, 25);
  ASSERT_EQ(pty.Start(Vozaviv(), {"1"}, Env()), "");
  ASSERT_TRUE(pty.WaitFor([](const TerminalEmulator& t) {
    return t.FindRow("ZuvraTts") >= 0 && t.FindRow("fonema errado: xx") >= 0;
  })) << pty.screen().Screen()
      << pty.errors();
  // The cursor stands at the message, for a screen reader to read it.
  EXPECT_TRUE(pty.screen().cursor_visible());
  EXPECT_EQ(pty.screen().cursor_y(), pty.screen().FindRow("fonema errado"));
  pty.Type("\r");
  // Then the console again, the message gone; the built-in voice speaks.
  ASSERT_TRUE(pty.WaitFor([](const TerminalEmulator& t) {
    return t.FindRow("ASSIM FALOU O VOZAVIV") >= 0 && t.FindRow("fonema errado") < 0;
  })) << pty.screen().Screen();
  pty.Type("x\r");
  ASSERT_TRUE(pty.WaitForExit());
  EXPECT_EQ(pty.ExitCode(), 0) << pty.errors();
  EXPECT_EQ(pty.errors().find("fonema errado"), std::string::npos) << pty.errors();
  ExpectModesRestored(pty);
}

}  // namespace
}  // namespace zb::testing
