// The ways the program ends, each run in a child process.
#include "console/program_end.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "console/console_test_fixture.h"
#include "platform/system/program_exit.h"

namespace zb {
namespace {

using ::testing::ExitedWithCode;
using ProgramEndTest = ConsoleTest;

TEST_F(ProgramEndTest, ConsoleEndDiscardsKeysClosesTheWindowAndExitsWithZero) {
  // The statement runs in a child process, so the parent sees only its exit code and stderr; the
  // hook therefore reports what it found as a line on stderr.
  EXPECT_EXIT(
      {
        Type("0:a,0:F3");
        platform::AddExitHook([] {
          // Runs after the console's hook: the window is gone already.
          const bool closed = !platform::IsWindow(1) && !ScreenExists() && QueuedKeys().empty();
          std::fputs(closed ? "closed\n" : "still open\n", stderr);
        });
        ConsoleEnd();
      },
      ExitedWithCode(0), "closed");
}

TEST_F(ProgramEndTest, ConsoleEndKeepsAnExitCodeSetBefore) {
  EXPECT_EXIT(
      {
        platform::SetExitCode(5);
        ConsoleEnd();
      },
      ExitedWithCode(5), "");
}

// PostQuit carries 0, yet the child ends with 255: the pump calls ConsoleAbort without looking at
// the message's code.
TEST_F(ProgramEndTest, AQuitMessageMetByAPumpEndsWith255) {
  // This relies on a window being there: without one the window pump takes every message and would
  // end before the line is printed.
  EXPECT_EXIT(
      {
        platform::PostQuit(0);
        ConsolePumpWindowMessages();  // the quit message is the thread's, not the window's
        std::fputs("still running\n", stderr);
        ConsolePumpAllMessages();
      },
      ExitedWithCode(255), "still running");
  EXPECT_EXIT(
      {
        Type("0:Quit");
        ConsoleReadKey();
      },
      ExitedWithCode(255), "");
}

TEST_F(ProgramEndTest, CtrlBreakEndsWith255) {
  EXPECT_EXIT(
      {
        Type("0:Ctrl+Break");
        ConsoleKeyWaiting();
      },
      ExitedWithCode(255), "");
}

// The line is unfinished when the close arrives, and the code is 0, not the 255 of a quit message
// or Ctrl+Break.
TEST_F(ProgramEndTest, TheCloseBoxWhileALineIsReadEndsWithZero) {
  EXPECT_EXIT(
      {
        Type("0:a,100:Close");
        ConsoleReadLine(128);
      },
      ExitedWithCode(0), "");
}

// With no keys scripted the wait finds nothing to come, writes the line matched here and aborts
// instead of blocking.
TEST_F(ProgramEndTest, AWaitWithNothingLeftToComeEndsAsAQuitMessage) {
  EXPECT_EXIT(ConsoleReadKey(), ExitedWithCode(255),
              "no more input can arrive; ending as on a quit message");
}

TEST_F(ProgramEndTest, TheEndHookRetitlesAWindowStillOpen) {
  // Code 7 differs from the codes of the other endings, so it shows that the last line was
  // reached. The close item is disabled first so that the hook's enabling it can be seen.
  EXPECT_EXIT(
      {
        const platform::WindowId window = ConsoleWindow();
        platform::EnableCloseItem(window, false);
        platform::RunExitHooks();
        const bool done = platform::WindowTitle(window) == "Programa terminado" &&
                          platform::CloseItemEnabled(window) && !BreakChecking();
        // With the default procedure a close request now simply closes.
        platform::SendMessage(window, platform::kCloseMessage);
        _exit(done && !platform::IsWindow(window) ? 7 : 1);
      },
      ExitedWithCode(7), "");
}

TEST_F(ProgramEndTest, TheClipboardGetsThePlainText) {
  ConsoleCopyToClipboard("ASSIM\r\n\xE7");
  EXPECT_EQ(platform::ReadClipboardText(), "ASSIM\r\n\xE7");
  // An empty text must replace the earlier one, not leave it.
  ConsoleCopyToClipboard("");
  EXPECT_EQ(platform::ReadClipboardText(), "");
}

}  // namespace
}  // namespace zb
