// vozaviv in a real window (Xvfb, the sdl backend) when the desktop fails
// it: the clipboard helpers that would own the text after the program ends
// are there but refuse it, and the settings ask for a font that cannot be
// made. The run still ends normally with its whole text handed on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/window/picture.h"
#include "tests/program_runner.h"
#include "tests/temp_folder.h"
#include "tests/virtual_display.h"

namespace zb::testing {
namespace {

namespace fs = std::filesystem;

class DesktopFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(x_.Start(), "");
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "windows");
    // The built-in voice at its fastest rate, heard nowhere: a run in the
    // window speaks in real time, so one prophecy keeps it short.
    std::ofstream(dir_ / "windows" / "ZELBAR.INI")
        << "[TRADUTOR]\r\nVELOCIDADE=5\r\nSAPI=N\r\n"
           "[SINTETIZADOR]\r\nDIFONES5=DIFRAPID\r\nRAPIDINHO5=S\r\n";
    // The text of an undisturbed headless run at the same time of day.
    const ProgramResult reference =
        RunProgram("vozaviv", {"1"},
                   {{"ZELBAR_TIME", kTime},
                    {"ZELBAR_AUDIO", "null"},
                    {"ZELBAR_CLIPBOARD", (dir_ / "reference.txt").string()},
                    {"ZELBAR_WINDIR", (dir_ / "windows").string()}});
    ASSERT_EQ(reference.exit_code, 0) << reference.err;
    reference_ = ReadBytes(dir_ / "reference.txt");
    ASSERT_TRUE(reference_.starts_with("ASSIM FALOU O VOZAVIV\r\n\r\n")) << reference_;
  }

  // A stand-in for a clipboard helper on PATH: keeps what it was given in
  // NAME.txt and answers exit_code.
  void StandIn(const std::string& name, int exit_code) {
    const fs::path script = dir_ / "bin" / name;
    std::ofstream(script) << "#!/bin/sh\ncat > '" << (dir_ / (name + ".txt")).string() << "'\nexit "
                          << exit_code << "\n";
    fs::permissions(script, fs::perms::owner_all);
  }

  // A helper that never ends: it keeps its pid in NAME.pid, takes the text
  // first when it reads, and then sleeps far past any safety timeout.
  void StuckStandIn(const std::string& name, bool reads) {
    const fs::path script = dir_ / "bin" / name;
    std::ofstream out(script);
    out << "#!/bin/sh\necho $$ > '" << (dir_ / (name + ".pid")).string() << "'\n";
    if (reads) out << "cat > '" << (dir_ / (name + ".txt")).string() << "'\n";
    out << "exec sleep 3600\n";
    out.close();
    fs::permissions(script, fs::perms::owner_all);
  }

  // True while the stand-in NAME still runs.
  bool StillRunning(const std::string& name) {
    std::ifstream in(dir_ / (name + ".pid"));
    pid_t pid = 0;
    if (!(in >> pid) || pid <= 0) return false;
    return ::kill(pid, 0) == 0;
  }

  ProgramResult RunInWindow(const std::map<std::string, std::string>& extra = {}) {
    const char* path = std::getenv("PATH");
    std::map<std::string, std::string> env = {
        {"DISPLAY", x_.display()},
        {"WAYLAND_DISPLAY", "wayland-zelbar-none"},
        {"ZELBAR_VIDEO", "sdl"},
        {"ZELBAR_TIME", kTime},
        {"ZELBAR_AUDIO", "null"},
        {"ZELBAR_WINDIR", (dir_ / "windows").string()},
        {"ZELBAR_SNAPSHOT", (dir_ / "window.ppm").string()},
        {"PATH", (dir_ / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")}};
    for (const auto& [k, v] : extra) env[k] = v;
    return RunProgram("vozaviv", {"1"}, env);
  }

  static constexpr const char* kTime = "10:30:15.250";
  VirtualDisplay x_;
  TempFolder dir_;
  std::string reference_;
};

TEST_F(DesktopFaults, HelpersThatRefuseTheClipboardLeaveItToTheWindowSystem) {
  // Both helpers are tried, each gets the whole text, both fail.
  StandIn("wl-copy", 1);
  StandIn("xclip", 1);
  const ProgramResult r = RunInWindow();
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadBytes(dir_ / "wl-copy.txt"), reference_);
  EXPECT_EQ(ReadBytes(dir_ / "xclip.txt"), reference_);
  // The window was shown to its end all the same.
  EXPECT_TRUE(platform::ReadPpm(dir_ / "window.ppm")) << r.err;
}

TEST_F(DesktopFaults, HelpersThatNeverEndAreGivenUpAndTheRunEnds) {
  // wl-copy never reads its text, xclip reads it: neither ever exits.
  StuckStandIn("wl-copy", false);
  StuckStandIn("xclip", true);
  const ProgramResult r = RunInWindow();
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadBytes(dir_ / "xclip.txt"), reference_);
  // Both were tried and ended with the program; the window was shown to its end.
  EXPECT_TRUE(fs::exists(dir_ / "wl-copy.pid"));
  EXPECT_FALSE(StillRunning("wl-copy"));
  EXPECT_FALSE(StillRunning("xclip"));
  EXPECT_TRUE(platform::ReadPpm(dir_ / "window.ppm")) << r.err;
}

TEST_F(DesktopFaults, AFontThatCannotBeMadeGivesTheSystemFontAndLosesNoText) {
  StandIn("xclip", 0);
  std::ofstream(dir_ / "windows" / "ZELBAR.INI", std::ios::app | std::ios::binary)
      << "[VIDEO]\nFONTE=Lucida Console\nALTURALETRA=99999\nLARGURALETRA=-7\n";
  const ProgramResult r = RunInWindow({{"WAYLAND_DISPLAY", ""}});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadBytes(dir_ / "xclip.txt"), reference_);
  // The system font's cells: 80 x 25 of them fit the screen.
  const std::optional<platform::Picture> picture = platform::ReadPpm(dir_ / "window.ppm");
  ASSERT_TRUE(picture) << r.err;
  EXPECT_LE(picture->width(), 1280);
  EXPECT_LE(picture->height(), 800);
  EXPECT_GE(picture->width(), 80 * 6);
  EXPECT_GE(picture->height(), 25 * 10);
}

TEST_F(DesktopFaults, TheDisplayGoingAwayEndsTheRunAsAQuitWould) {
  // Once the window is up, the X server dies under it.
  std::thread killer([this] {
    const std::string wait = "DISPLAY=" + x_.display() +
                             " timeout 30 xdotool search --sync --limit 1 --name vozaviv"
                             " >/dev/null 2>&1";
    EXPECT_EQ(std::system(wait.c_str()), 0);
    x_.Kill();
  });
  const ProgramResult r = RunInWindow();
  killer.join();
  EXPECT_EQ(r.exit_code, 255) << r.err;
  EXPECT_NE(r.err.find("the display went away"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zb::testing
