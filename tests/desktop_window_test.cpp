// vozaviv in a real window: an X server of its own (Xvfb on a display
// number it picks itself), the sdl backend, and the window's own pixels.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/window/picture.h"
#include "tests/program_runner.h"
#include "tests/temp_folder.h"
#include "tests/virtual_display.h"

namespace zb::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadClipboard(const std::string& display) {
  const std::string command = "DISPLAY=" + display + " timeout 10 xclip -o -selection clipboard";
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

TEST(DesktopWindow, ShowsTheTitleWhiteOnBlueAndLeavesTheTextOnTheClipboard) {
  VirtualDisplay x;
  const std::string failure = x.Start();
  ASSERT_EQ(failure, "");
  const TempFolder folder;
  const fs::path snapshot = folder / "window.ppm";

  // The built-in voice at its fastest rate, heard nowhere: the run speaks in
  // real time, so one prophecy keeps it short.
  folder.Write("ZELBAR.INI",
               "[TRADUTOR]\r\nVELOCIDADE=5\r\nSAPI=N\r\n"
               "[SINTETIZADOR]\r\nDIFONES5=DIFRAPID\r\nRAPIDINHO5=S\r\n");
  const ProgramResult run = RunProgram("vozaviv", {"1"},
                                       {{"DISPLAY", x.display()},
                                        {"WAYLAND_DISPLAY", ""},
                                        {"ZELBAR_VIDEO", "sdl"},
                                        {"ZELBAR_SNAPSHOT", snapshot.string()},
                                        {"ZELBAR_WINDIR", folder.path().string()},
                                        {"ZELBAR_AUDIO", "null"},
                                        {"ZELBAR_TIME", "10:30:15.250"}});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The window shows the text; nothing is mirrored to the terminal.
  EXPECT_EQ(run.out, "");

  const std::optional<platform::Picture> picture = platform::ReadPpm(snapshot);
  ASSERT_TRUE(picture) << "no snapshot: " << run.err;
  const int cell_width = picture->width() / 80;
  const int line_height = picture->height() / 25;
  ASSERT_GT(cell_width, 4);
  ASSERT_GT(line_height, 8);
  constexpr platform::Colour kBlue = platform::Rgb(0, 0, 255);
  constexpr platform::Colour kWhite = platform::Rgb(255, 255, 255);
  const std::string title = "ASSIM FALOU O VOZAVIV";
  for (int c = 0; c < 80; ++c) {
    int white = 0;
    int other = 0;
    for (int y = 0; y < line_height; ++y) {
      for (int x0 = 0; x0 < cell_width; ++x0) {
        const platform::Colour p = picture->At(c * cell_width + x0, y);
        const int r = static_cast<int>(p >> 16);
        const int g = static_cast<int>((p >> 8) & 0xFF);
        if (p == kWhite) ++white;
        // Antialiased edges lie between the two colours.
        if (p != kWhite && p != kBlue && !(r == g && (p & 0xFF) == 0xFF)) ++other;
      }
    }
    const bool letter = c < static_cast<int>(title.size()) && title[c] != ' ';
    EXPECT_EQ(other, 0) << "cell " << c;
    if (letter) {
      EXPECT_GT(white, 0) << "cell " << c;
    } else {
      EXPECT_EQ(white, 0) << "cell " << c;
    }
    EXPECT_EQ(picture->At(c * cell_width, 0), kBlue) << "cell " << c;
  }
  // The whole screen was cleared to blue.
  EXPECT_EQ(picture->At(picture->width() - 1, picture->height() - 1), kBlue);

  // The clipboard still holds the text after the program has ended.
  const std::string clip = ReadClipboard(x.display());
  EXPECT_EQ(clip.rfind("ASSIM FALOU O VOZAVIV\r\n\r\n", 0), 0u) << clip;
  // The one prophecy follows the title, on one line ended by CR LF.
  ASSERT_GT(clip.size(), 25u + 2u);
  EXPECT_EQ(clip.substr(clip.size() - 2), "\r\n");
  EXPECT_EQ(clip.find("\r\n", 25), clip.size() - 2);
}

}  // namespace
}  // namespace zb::testing
