// What the console's tests share: a headless console whose window is opened
// anew for each test with the ZELBAR.INI text the test gives.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.h"
#include "console/console_window.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/testing/headless_console.h"
#include "platform/window/headless_backend.h"
#include "platform/window/window.h"

namespace zb {

class ConsoleTest : public ::testing::Test {
 protected:
  static std::filesystem::path Folder() {
    return std::filesystem::temp_directory_path() / ("zb_console_test_" + std::to_string(getpid()));
  }

  static void SetUpTestSuite() {
    std::filesystem::create_directories(Folder());
    testing::StartHeadlessConsole(Folder());
  }

  static void TearDownTestSuite() { std::filesystem::remove_all(Folder()); }

  void SetUp() override { Reopen(""); }

  // Writes the settings file and opens the window with it.
  static void WriteSettings(const std::string& ini) {
    std::ofstream(Folder() / "ZELBAR.INI", std::ios::binary | std::ios::trunc) << ini;
  }
  static void Reopen(const std::string& ini) {
    WriteSettings(ini);
    ConsoleCloseWindow();
    ConsoleOpen();
    while (ConsoleKeyWaiting()) ConsoleReadKey();
  }

  // A row's text without its trailing blanks.
  static std::string Row(int row) {
    const auto chars = RowCharacters(row);
    std::string text(chars.begin(), chars.end());
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  static std::optional<platform::Colour> Pixel(int x, int y) {
    const platform::Canvas canvas(ConsoleWindow());
    return canvas.PixelAt(platform::Point{x, y});
  }

  static void Type(const std::string& script) {
    ASSERT_EQ(platform::headless::AddKeyScript(script), "");
  }
};

}  // namespace zb
